// The game's own language: every text as the game of 1998 shows it.
#pragma once

#include "console/cp437.hpp"
#include "story/texts.hpp"

namespace story {

using console::literals::operator""_cp437;

// clang-format off
inline constexpr Texts kFinnish{
.title = {
    .banner = " VIRPAKKOSTUDIOTEHDAS "_cp437,
    .year = "          1998          "_cp437,
    .presents = "       PRESENTS       "_cp437,
    .title = "Harkimus ja rintaliivit"_cp437,
    .title_hint = "Lämäise vaikka <ENTeR>"_cp437,
    .credits = {
        "Harkimus - Tekstiseikkailusarja OSA II (Yleisön pyynnöstä)."_cp437,
        "Ohjelmointi: Kalle Kyttyrä 1998"_cp437,
        "Tarina:      Pekka Pölkky & Ville Virpakko 1998"_cp437,
        "(C) Virpakkostudiotehdas. Freeware: kopioi ja levitä vapaasti!"_cp437,
        "Yhteyksiä:"_cp437,
    },
    .credits_hint = "Läimi <ENTeR>"_cp437,
},
.quit = "X) Lopeta"_cp437,

.home_town = {
    .story = {
        "Olet juuri palannut edellisestä keikastasi (pelaa ihmeessä ensin osa 1!)"_cp437,
        "ja mutustelet iltapalaksi makkaraa, kun pomosi ponnahtaa yhtäkkiä esiin"_cp437,
        "keittiön kaapista. Makkara menee väärään kurkkuun ja meinaat tukehtua."_cp437,
        "\"MITÄ IHMETTÄ TÄÄLLÄ TAPAHTUU?!\" saat lopulta köhittyä."_cp437,
        "Pomo availee suutaan kuin kala kuivalla maalla ja saa viimein sanottua:"_cp437,
        "\"Sulle olis taas vähän hommia...\""_cp437,
        "Olet jo kieltäytymässä, mutta pomo jatkaa: \"Palkka on sata miljoonaa.\""_cp437,
        "Otat homman vastaan siltä istumalta. :)"_cp437,
    },
    .mission = {
        ""_cp437,
        "Tämänkertainen tehtäväsi:"_cp437,
        ""_cp437,
        "Todista koko maailmalle, että diktaattori Sulhaf käyttää rintaliivejä!"_cp437,
        "Homma ei tule olemaan niin helppo, kuin luulisi... ;)"_cp437,
    },
    .warning = "CAPS LOCK päälle! Vain ISOT kirjaimet käy!                     (Freeware)"_cp437,
    .home = {{"Pomosi häipyi. Olet yksin kotona."_cp437}, {"A) Pihalle"_cp437}},
    .yard = {{"Olet kotipihallasi."_cp437}, {"A) Varustaudu"_cp437, "B) Kotikadulle"_cp437}},
    .garage = {
        {
            "Varustaudut autotallissasi. Otat mukaasi:"_cp437,
            "- Tavallisen kameran"_cp437,
            "- Sorkkaraudan"_cp437,
            "- Piilokameran"_cp437,
            "- Kuokan"_cp437,
        },
        {"A) Pihalle"_cp437},
    },
    .street = {
        {"Olet kotikadullasi."_cp437},
        {"A) Pankkiin"_cp437, "B) Kioskille"_cp437, "C) Lentokentälle"_cp437},
    },
    .bank = {{"Olet pankissa."_cp437}, {"A) Jonota tiskille"_cp437, "B) Kotikadulle"_cp437}},
    .counter = {{"Olet pankin tiskillä."_cp437}, {"A) Nosta rahaa"_cp437, "B) Kotikadulle"_cp437}},
    .kiosk = {
        {"Olet kioskilla."_cp437},
        {"A) Osta röökiä"_cp437, "B) Kotikadulle"_cp437, "C) Osta tulta"_cp437},
    },
    .no_money = {"Sinulla ei ole rahaa!"_cp437},
    .cigarettes = {"Nyt olet tupakka-askia rikkaampi! :)"_cp437},
    .light = {"Nyt sinulla on tulta. :)"_cp437},
    .payout = {"Nostat 100 tmk rahaa tililtäsi"_cp437},
    .empty_account = {"Tilisi on tyhjä"_cp437},
},

.flight = {
    .airport = {
        {"Olet Lentokentällä."_cp437},
        {"A) Osta matkalippu"_cp437, "B) Kotikadulle"_cp437, "C) Lentokoneeseen"_cp437},
    },
    .no_ticket = {"Sinulla ei ole matkalippua!"_cp437},
    .tickets = {"Matkaliput ovat hallussasi"_cp437},
    .plane = {
        {"Olet Lentokoneessa."_cp437},
        {"A) Osta VIINAA"_cp437, "B) Vessaan"_cp437, "C) Nuku"_cp437},
    },
    .drinks = {
        {"Haluat ruveta siis ryyppäämään. Valitse:"_cp437},
        {"A) Lasolia"_cp437, "B) Kossua"_cp437, "C) Ei mitään"_cp437, "D) Muuta"_cp437},
    },
    .sold_out = {
        "Lasoli on valitettavasti loppunut. Koneen kapteeni joi viimeiset"_cp437,
        "tipat jo ennen nousua. Se selittääkin, miksi kone lentää siksakkia. ;)"_cp437,
    },
    .toilet = {
        {"Kompuroit pää kolmantena jalkana vessaan."_cp437},
        {"A) Kuse"_cp437, "B) Pasko"_cp437, "C) Läträä muuten vaan"_cp437,
         "D) Takaisin paikalle"_cp437},
    },
    .pee = {
        "Lorotat äänekkäästi pönttöön: LORISLORISLORIS..."_cp437,
        "\"AAAHHH! Mikä helpotus!\" parahdat."_cp437,
    },
    .poo = {
        "Päästät pönttöön niin hirmuisen kasan, että vessa tukkeutuu saman tien"_cp437,
        "eikä vedä enää sitten millään."_cp437,
        "Helpotus on naurettavan ihana. :)"_cp437,
    },
    .splash = {
        "Läträät vettä lavuaarissa niin, että peili on pian täynnä roiskeita."_cp437,
        "Samalla lurittelet iloisesti:"_cp437,
        "Laa-laa-lalalaa-lii-laa-lallallaa-lii-laa!"_cp437,
        "PS. Kuulostipa hienolta! ;)"_cp437,
    },
    .kossu = {"Kossua koneeseen ;!"_cp437},
    .drink_prompt = "Mitä viinaa saisi olla "_cp437,
    .your_order = "Tilauksesi:"_cp437,
    .enjoy = "Nautit täysin siemauksin! =P"_cp437,
    .passed_out = {"Olet juonut jo (HIK) liikaa!"_cp437, "Siispä SAMMUT. 8-0"_cp437},
    .sleep = {"Vedät unta pahkuraasi loppumatkan. Heräät perilläZZZZZ."_cp437},
},

.hotel = {
    .arrival = "Astut ulos koneesta. Lentokenttä on ihan tulikuuma"_cp437,
    .look_opening = "Lentokenttä on ihan tulikuuma"_cp437,
    .airport = {
        "ja väkeä kuhisee joka puolella kuin muurahaispesässä."_cp437,
        "Paikka on täynnä kauppiaita, henkilökuntaa, asiakkaita, hulluja,"_cp437,
        "sotilaita ja poliitikkoja."_cp437,
    },
    .madman_corner = {
        "Eräässä nurkassa sekopäinen ukkeli huitoo käsillään"_cp437,
        "ja laulelee itsekseen jotain käsittämätöntä."_cp437,
    },
    .soldiers = {
        "Muuten kenttä näyttää ihan tavalliselta, paitsi että Sulhafin"_cp437,
        "sotilaat vartioivat sitä innokkaasti pyssyt ojossa."_cp437,
    },
    .hot_airport = {
        {"Olet kuumalla lentokentällä."_cp437},
        {"A) Pällistele ympärillesi"_cp437, "B) Mene ulos"_cp437, "C) Money exchange"_cp437,
         "D) Jututa hullua"_cp437},
    },
    .money_exchange = {"Saat läjän epämääräisillä koukeroilla varustettuja rahoja."_cp437},
    .madman = {
        {"Luimit porukoiden ohi hullun ukkelin luo."_cp437},
        {"A) Höpise ukkelin kanssa"_cp437, "B) Palaa porteille"_cp437,
         "C) Tarjoa ukolle birra"_cp437},
    },
    .babble = {
        "Lähestyt ukkelia ja möläytät jotain epämääräistä säästä."_cp437,
        "Ukkeli vetää sinua saman tien turpaan. AUTS! :("_cp437,
    },
    .beer = {
        "Tarjoudut ostamaan ukolle birran, mutta heti kun saat jotain"_cp437,
        "möläytettyä, ukko vetää sinua turpaan. Ei kai sitä sitten janota. 8-("_cp437,
    },
    .outside = {
        {"Käppäilet ulos."_cp437, "Ympärillä on muutama muru hiekkaa."_cp437},
        {"A) Los Hotelliin"_cp437, "B) Vuokraa kameli"_cp437},
    },
    .no_currency = {"Sinulla ei ole paikallista valuuttaa."_cp437},
    .no_language = {"Et osaa mölytä vielä paikallista kieltä."_cp437},
    .no_room = {"Et ole varannut huonetta."_cp437},
    .reception = {
        {"Saavut hotellin respaan."_cp437},
        {"A) Ota huone"_cp437, "B) Ulos"_cp437, "C) Huoneeseen."_cp437},
    },
    .room = {
        {"Olet hotellihuoneessasi."_cp437},
        {"A) Opettele kieli ja kirjaimet"_cp437, "B) Mene ulos"_cp437},
    },
    .lesson = {
        "Opettelet kielen ja aakkoset."_cp437,
        "$$@£££${[{[åäå'pä... ?I"_cp437,
        "Kirjaimet ovat niin kyrillisiä, ettei niihin pystyisi edes Pentium-kone."_cp437,
        "Millaisilla näppäimistöillä täkäläiset oikein kirjoittavat? :)"_cp437,
        ""_cp437,
        "Nyt sitten eikun menox sano..."_cp437,
    },
    .write_name = {"Kirjoitappas nyt nimesi kirjaan."_cp437},
    .name_prompt = "Nimesi "_cp437,
    .known_as = "Sinut tunnetaan nyt hotellissa siis nimellä "_cp437,
    .bellboy = {"Hotellin pikkolo saattaa sinut huoneeseesi ja raahaa laukkusi perässä."_cp437},
},

.desert = {
    .one_hump = "Yksikyttyräinen"_cp437,
    .two_humps = "Kaksikyttyräinen"_cp437,
    .this_year = "Tämän vuoden malli"_cp437,
    .last_year = "Viimevuoden malli"_cp437,
    .trained = "Treenattu huippukunto"_cp437,
    .normal = "Normaalikunto"_cp437,
    .camel_type = {{"Valitse kamelityyppi."_cp437}, {"A) 1 Kyttyräinen"_cp437, "B) 2 kyttyräinen"_cp437}},
    .camel_model = {
        {"Valintasi: "_cp437, "Valitse kamelin vuosimalli."_cp437},
        {"A) Tämän vuoden malli"_cp437, "B) Viimevuoden malli"_cp437},
    },
    .model_quit = "X) 100 vuotta vanha haudattu malli (Lopeta)"_cp437,
    .camel_fitness = {
        {"Valitse kamelin teholuokitus."_cp437},
        {"A) Treenattu huippukunto"_cp437, "B) Normaalikunto"_cp437},
    },
    .fitness_quit = "X) Vanha puolikuollut nahjus (Lopeta)"_cp437,
    .your_choices = "Valintasi:"_cp437,
    .type_label = "Tyyppi       : "_cp437,
    .model_label = "Vuosimalli   : "_cp437,
    .fitness_label = "Teholuokitus : "_cp437,
    .journey = {{"Ja sitten?"_cp437}, {"A) Etsimään Sulhafia"_cp437, "B) Matkavarusteet"_cp437}},
    .gear = {
        "Otat mukaasi seuraavat varusteet:"_cp437,
        "-Vettä"_cp437,
        "-Ruokaa"_cp437,
        "-Elektroniikkapelin"_cp437,
    },
    .rest = {"Pelailet hetken elektroniikkapeliä, juot ja syöt."_cp437},
    .no_gear = {"Sinulla ei ole matkavarusteita!"_cp437},
    .bunker = {{"Nyt siis etsimään Sulhafin bunkkeria."_cp437}, {"A) Jatketaan"_cp437, "B) Pidä tauko"_cp437}},
    .desert = {{"Jatkat menoa autiomaassa."_cp437}, {"A) Jatketaan"_cp437, "B) Pidä tauko"_cp437}},
    .crossroads = {{"Tulet risteykseen."_cp437}, {"A) Katso opaskylttiä"_cp437, "B) Pidä tauko"_cp437}},
    .signpost = {
        {
            "Katselet opaskylttiä."_cp437,
            ""_cp437,
            "Vasemmalle: Ei tänne!"_cp437,
            "Oikealle  : Tänne ei ainakaan."_cp437,
            "Taakse    : Älä vaivaudu."_cp437,
            "Eteen     : Tännne vaan!"_cp437,
        },
        {"A) Vasemmalle"_cp437, "B) Oikealle"_cp437, "C) Eteen"_cp437},
    },
},
};
// clang-format on

}  // namespace story
