// The program's own words in Finnish, the default language. Internal to the story:
// languages.hpp gives each language its table.
#pragma once

#include "console/cp437.hpp"
#include "story/messages.hpp"

namespace story {

using console::literals::operator""_cp437;

// clang-format off
inline constexpr Messages kFinnishMessages{
.usage = "Käyttö: harkimus [VALITSIN]..."_cp437,
.about = "Harkimus - Tekstiseikkailusarja OSA II: suomalainen tekstiseikkailu vuodelta\n"
         "1998 emuloidulla 80x25 merkin väritekstiruudulla, suomeksi tai englanniksi."_cp437,
.options_heading = "Valitsimet:"_cp437,
.keys = "Näppäimet:\n"
        "  Kirjoita valikon vaihtoehdon kirjain isona (Caps Lock päällä) ja paina Enter.\n"
        "  X lopettaa missä kohtauksessa tahansa, lopputekstien kautta.\n"
        "  Askelpalautin tai vasen nuoli pyyhkii merkin, Esc koko rivin.\n"
        "  Ctrl-\\ on katkaisunäppäin: se lopettaa pelin heti (Ctrl-4 lähettää saman\n"
        "  merkin, jos \\ vaatii AltGr:n). Ctrl-C on tässä tavallinen näppäin."_cp437,
.typed_past_end = "Lopun jälkeen kirjoitetut näppäimet: peli hylkää loppuessaan kaikki lukemansa\n"
                  "näppäimet, joten mitään ei anneta takaisin komentotulkille; näppäimet, jotka\n"
                  "kirjoitetaan pelin lopetettua lukemisen, menevät komentotulkille kuten minkä\n"
                  "tahansa ohjelman jälkeen."_cp437,
.exit_status = "Paluuarvo: 0, kun peli päättyy, pelin itsensä tai katkaisunäppäimen\n"
               "lopettamana; 1, kun --help tai --version ei voi kirjoittaa tai peli ei voi\n"
               "alkaa; 2 valitsimelle, jota ei ymmärretty."_cp437,
.manual = "Lisää ohjesivulla: man 6 harkimus"_cp437,
.bug_report = "Vikailmoitukset: {}"_cp437,
.home_page = "harkimuksen kotisivu: <{}>"_cp437,
.copyright = "Tekijänoikeus (C) {} {}"_cp437,
.story_copyright = "Tarina, sen tekstit ja nimi: (C) 1998 Virpakkostudiotehdas, freeware."_cp437,
.licence = "Portin koodin lisenssi on MIT: sitä saa kopioida, muuttaa ja jakaa.\n"
           "TAKUUTA EI OLE, siinä määrin kuin laki sallii."_cp437,

.unknown_option = "tuntematon valitsin {} (katso --help)"_cp437,
.unexpected_word = "ylimääräinen sana \"{}\": harkimus ottaa vain valitsimia (katso --help)"_cp437,
.takes_no_value = "valitsin {} ei ota arvoa"_cp437,
.takes_value = "valitsimen {} arvo on {}"_cp437,
.one_of = "jokin näistä: {}"_cp437,
.unknown_charset = "tuntematon merkistö \"{}\", käytetään UTF-8:aa"_cp437,
.cannot_write = "vakiotulosteeseen ei voi kirjoittaa: {}"_cp437,
.unexpected_error = "odottamaton virhe"_cp437,
.not_a_terminal = "tuloste ei ole pääte; päätteen käyttöliittymä ei piirrä siihen"_cp437,
.end_note = "Peli päättyi. Poistu painamalla mitä tahansa näppäintä."_cp437,

.size_notice = {{
    {"Suurenna pääteikkuna vähintään 80x24 merkin kokoiseksi (nyt\u00A0{})."_cp437,
     "Peli jatkuu, kun ikkuna on tarpeeksi suuri."_cp437,
     "Lopeta painamalla Ctrl-\\ tai Ctrl-4."_cp437},
    {"Ikkuna on liian pieni ({}), tarvitaan 80x24."_cp437, "Lopetus: Ctrl-\\ tai Ctrl-4."_cp437, ""},
    // The Finnish keyboard needs AltGr for a backslash: Ctrl-4 sends the same byte.
    {"Tarvitaan 80x24."_cp437, "Lopetus: Ctrl-4"_cp437, ""},
}},
};
// clang-format on

}  // namespace story
