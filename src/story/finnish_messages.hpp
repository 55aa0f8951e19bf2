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
.typed_past_end = "Etukäteen näppäillyt merkit: kun peli päättyy, se hylkää kaikki jo lukemansa\n"
                  "näppäilyt, joten mikään niistä ei päädy komentotulkille. Kun peli on lakannut\n"
                  "lukemasta, näppäilyt menevät komentotulkille kuten minkä tahansa ohjelman\n"
                  "jälkeen."_cp437,
.exit_status = "Paluuarvo: 0, kun peli päättyy, pelin itsensä tai katkaisunäppäimen\n"
               "lopettamana; 1, jos --help tai --version ei pysty kirjoittamaan tai peliä ei\n"
               "voi käynnistää; 2, jos valitsinta ei tunnistettu."_cp437,
.options = {
    .plain = {"", "pelkkää tekstiä lukemisjärjestyksessä putkiin, tallenteisiin ja "
                  "ruudunlukijoille (myös kun TERM on dumb tai asettamatta tai kun vakiotuloste ei ole "
                  "pääte)"_cp437, ""},
    .charset = {"NIMI"_cp437, "päätteen merkistö (oletus: lokaalin mukainen)"_cp437,
                "merkistön nimi"_cp437},
    .colours = {"TILA"_cp437,
                "mono, 16, 256 tai truecolor (oletus: ei värejä, jos NO_COLOR on asetettu eikä "
                "tyhjä, muuten COLORTERMin mukaan)"_cp437,
                "mono, 16, 256 tai truecolor"_cp437},
    .lang = {"KOODI"_cp437, "pelin kieli: {}; ilman tätä lokaalin mukaan (LANGUAGE, LC_ALL, "
                            "LC_MESSAGES, LANG)"_cp437, ""},
    .idle_timeout = {"KESTO"_cp437,
                     "lopeta peli, kun näppäintä ei ole painettu näin pitkään: sekunteja tai luku "
                     "ja s, m tai h, enintään 24\u00A0h (oletus 0: ei koskaan)"_cp437,
                     "sekuntimäärä tai luku ja yksikkö s, m tai h, enintään 24 h"_cp437},
    .wait_at_end = {"", "odota näppäintä pelin päätyttyä, jotta viimeinen kuva jää näkyviin "
                        "(ikkunassa, joka sulkeutuu pelin mukana)"_cp437, ""},
    .help = {"", "näytä tämä ohje ja lopeta"_cp437, ""},
    .version = {"", "näytä versio ja lopeta"_cp437, ""},
},
.default_mark = "oletus"_cp437,
.list_or = "tai"_cp437,
.manual = "Lisätietoja suomenkielisellä ohjesivulla: man -L fi 6 harkimus"_cp437,
.bug_report = "Vikailmoitukset: {}"_cp437,
.home_page = "Harkimuksen kotisivu: <{}>"_cp437,
.copyright = "Tekijänoikeus (C) {} {}"_cp437,
.story_copyright = "Tarina, sen tekstit ja nimi: (C) 1998 Virpakkostudiotehdas, freeware."_cp437,
.licence = "Portin koodin lisenssi on MIT: sitä saa kopioida, muuttaa ja jakaa.\n"
           "TAKUUTA EI OLE, siinä määrin kuin laki sallii."_cp437,

.unknown_option = "tuntematon valitsin {} (katso --help)"_cp437,
.unexpected_word = "ylimääräinen sana \"{}\": harkimus hyväksyy vain valitsimia (katso --help)"_cp437,
.takes_no_value = "valitsin {} ei salli arvoa"_cp437,
.takes_value = "valitsimen {} arvon pitää olla {}"_cp437,
.one_of = "jokin näistä: {}"_cp437,
.unknown_charset = "tuntematon merkistö \"{}\", käytetään UTF-8:aa"_cp437,
.cannot_write = "vakiotulosteeseen ei voi kirjoittaa: {}"_cp437,
.unexpected_error = "odottamaton virhe"_cp437,
.not_a_terminal = "vakiotuloste ei ole pääte; päätteen käyttöliittymä ei piirrä siihen"_cp437,
.end_note = "Peli päättyi. Poistu painamalla mitä tahansa näppäintä."_cp437,
.idle_end = "Mitään ei näppäilty {} aikana, joten peli päättyi."_cp437,

.size_notice = {{
    {"Suurenna pääteikkuna vähintään 80x24 merkin kokoiseksi (nyt\u00A0{})."_cp437,
     "Peli jatkuu, kun ikkuna on tarpeeksi suuri."_cp437,
     "Lopeta painamalla Ctrl-\\ tai Ctrl-4."_cp437},
    {"Ikkuna on liian pieni ({}), tarvitaan 80x24."_cp437, "Lopeta: Ctrl-\\ tai Ctrl-4."_cp437, ""},
    // The Finnish keyboard needs AltGr for a backslash: Ctrl-4 sends the same byte.
    {"Tarvitaan 80x24."_cp437, "Lopeta: Ctrl-4"_cp437, ""},
}},
};
// clang-format on

}  // namespace story
