// The game in English, for players who do not read Finnish: the same scenes and lines, the
// jokes retold rather than translated. Names, places and the markka stay Finnish.
#pragma once

#include "console/cp437.hpp"
#include "story/texts.hpp"

namespace story {

using console::literals::operator""_cp437;

// clang-format off
inline constexpr Texts kEnglish{
.title = {
    .banner = " VIRPAKKOSTUDIOTEHDAS "_cp437,
    .year = "          1998          "_cp437,
    .presents = "       PRESENTS       "_cp437,
    .title = " Harkimus and the Bra"_cp437,
    .title_hint = "Whack <ENTeR> or something"_cp437,
    .credits = {
        "Harkimus - Text Adventure Series PART II (By Popular Demand)."_cp437,
        "Programming: Kalle Kyttyrä 1998"_cp437,
        "Story:       Pekka Pölkky & Ville Virpakko 1998"_cp437,
        "(C) Virpakkostudiotehdas. Freeware: copy it and spread it about!"_cp437,
        "Get in touch:"_cp437,
    },
    .credits_hint = "Thump <ENTeR>"_cp437,
},
.quit = "X) Quit"_cp437,

.home_town = {
    .story = {
        "You've only just got back from your last job (play part 1 first, go on!)"_cp437,
        "and you're munching a sausage for supper when your boss suddenly pops out"_cp437,
        "of the kitchen cupboard. The sausage goes down the wrong way. Gasp! Choke!"_cp437,
        "\"WHAT THE HECK IS GOING ON HERE?!\" you finally manage to splutter."_cp437,
        "The boss gapes like a fish on dry land, and at last he gets it out:"_cp437,
        "\"Got a little job for you again...\""_cp437,
        "You're about to say no, but the boss goes on: \"It pays a hundred million.\""_cp437,
        "You take the job there and then. :)"_cp437,
    },
    .mission = {
        ""_cp437,
        "Your mission this time:"_cp437,
        ""_cp437,
        "Prove to the whole world that the dictator Sulhaf wears a bra!"_cp437,
        "It won't be as easy as you'd think... ;)"_cp437,
    },
    .warning = "TURN CAPS LOCK ON! Only CAPITAL letters work!                  (Freeware)"_cp437,
    .home = {{"Your boss has cleared off. You're home alone."_cp437}, {"A) Out to the yard"_cp437}},
    .yard = {{"You're in your yard."_cp437}, {"A) Gear up"_cp437, "B) To your street"_cp437}},
    .garage = {
        {
            "You gear up in your garage. You take along:"_cp437,
            "- An ordinary camera"_cp437,
            "- A crowbar"_cp437,
            "- A spy camera"_cp437,
            "- A hoe"_cp437,
        },
        {"A) Out to the yard"_cp437},
    },
    .street = {
        {"You're out on your street."_cp437},
        {"A) To the bank"_cp437, "B) To the kiosk"_cp437, "C) To the airport"_cp437},
    },
    .bank = {{"You're in the bank."_cp437}, {"A) Queue for the counter"_cp437, "B) To your street"_cp437}},
    .counter = {{"You're at the bank counter."_cp437}, {"A) Draw some money"_cp437, "B) To your street"_cp437}},
    .kiosk = {
        {"You're at the kiosk."_cp437},
        {"A) Buy some smokes"_cp437, "B) To your street"_cp437, "C) Buy a light"_cp437},
    },
    .no_money = {"You haven't got any money!"_cp437},
    .cigarettes = {"You're now a packet of smokes richer! :)"_cp437},
    .light = {"Now you've got a light. :)"_cp437},
    .payout = {"You draw 100,000 markka out of your account"_cp437},
    .empty_account = {"Your account is empty"_cp437},
},

.flight = {
    .airport = {
        {"You're at the Airport."_cp437},
        {"A) Buy a ticket"_cp437, "B) To your street"_cp437, "C) Board the plane"_cp437},
    },
    .no_ticket = {"You haven't got a ticket!"_cp437},
    .tickets = {"You've got the tickets"_cp437},
    .plane = {
        {"You're on the Plane."_cp437},
        {"A) Buy BOOZE"_cp437, "B) To the loo"_cp437, "C) Sleep"_cp437},
    },
    .drinks = {
        {"So you want to get sloshed. Choose:"_cp437},
        {"A) Meths"_cp437, "B) Kossu vodka"_cp437, "C) Nothing"_cp437, "D) Something else"_cp437},
    },
    .sold_out = {
        "Sorry, we're out of meths. The captain drank the last drops"_cp437,
        "before take-off. Which explains why the plane is flying in zigzags. ;)"_cp437,
    },
    .toilet = {
        {"You stumble into the loo, using your head as a third leg."_cp437},
        {"A) Piss"_cp437, "B) Crap"_cp437, "C) Just splash about"_cp437, "D) Back to your seat"_cp437},
    },
    .pee = {
        "You pee noisily into the bowl: TINKLETINKLETINKLE..."_cp437,
        "\"AAAHHH! What a relief!\" you cry out."_cp437,
    },
    .poo = {
        "You drop such a monstrous heap into the bowl that the loo blocks at once"_cp437,
        "and won't flush again for love nor money."_cp437,
        "The relief is ridiculously lovely. :)"_cp437,
    },
    .splash = {
        "You splash about in the basin until the mirror is covered in spatter."_cp437,
        "All the while you warble merrily:"_cp437,
        "Laa-laa-lalalaa-lii-laa-lallallaa-lii-laa!"_cp437,
        "PS. That sounded smashing! ;)"_cp437,
    },
    .kossu = {"Kossu in the tank ;!"_cp437},
    .drink_prompt = "What'll it be, booze-wise"_cp437,
    .your_order = "Your order:"_cp437,
    .enjoy = "You savour it to the full, in great big gulps! =P"_cp437,
    .passed_out = {"You've had (HIC) one too many!"_cp437, "So you PASS OUT. 8-0"_cp437},
    .sleep = {"You sleep like a log the rest of the way. You wake up on arrivalZZZZZ."_cp437},
},

.hotel = {
    .arrival = "You step off the plane. The airport is blazing hot"_cp437,
    .look_opening = "The airport is blazing hot"_cp437,
    .airport = {
        "and people swarm all over the place like ants in an anthill."_cp437,
        "The place is full of traders, staff, customers, madmen,"_cp437,
        "soldiers and politicians."_cp437,
    },
    .madman_corner = {
        "In one corner a barmy old geezer waves his arms about"_cp437,
        "and sings something to himself that nobody can make out."_cp437,
    },
    .soldiers = {
        "Otherwise the airport looks perfectly ordinary, except that Sulhaf's"_cp437,
        "soldiers guard it keenly, guns at the ready."_cp437,
    },
    .hot_airport = {
        {"You're at the hot airport."_cp437},
        {"A) Gawp around"_cp437, "B) Go outside"_cp437, "C) Bureau de change"_cp437,
         "D) Chat to the madman"_cp437},
    },
    .money_exchange = {"You get a wad of notes covered in weird squiggles."_cp437},
    .madman = {
        {"You slink past the crowds to the mad old geezer."_cp437},
        {"A) Natter with the geezer"_cp437, "B) Back to the gates"_cp437,
         "C) Offer the geezer a pint"_cp437},
    },
    .babble = {
        "You sidle up to the geezer and blurt something vague about the weather."_cp437,
        "The geezer smacks you in the gob on the spot. OUCH! :("_cp437,
    },
    .beer = {
        "You offer to buy the old boy a pint, but the moment you get a word"_cp437,
        "out, he smacks you in the gob. Not thirsty, then. 8-("_cp437,
    },
    .outside = {
        {"You toddle outside."_cp437, "There are a few grains of sand about."_cp437},
        {"A) Hotel, schnell!"_cp437, "B) Rent a camel"_cp437},
    },
    .no_currency = {"You haven't got any local currency."_cp437},
    .no_language = {"You can't jabber the local lingo yet."_cp437},
    .no_room = {"You haven't booked a room."_cp437},
    .reception = {
        {"You roll up at the hotel reception."_cp437},
        {"A) Take a room"_cp437, "B) Out"_cp437, "C) To the room."_cp437},
    },
    .room = {
        {"You're in your hotel room."_cp437},
        {"A) Learn the language and the letters"_cp437, "B) Go outside"_cp437},
    },
    .lesson = {
        "You learn the language and the alphabet."_cp437,
        "$$@£££${[{[åäå'pä... ?I"_cp437,
        "The letters are so Cyrillic that not even a Pentium could cope with them."_cp437,
        "What sort of keyboards do the locals type on, anyway? :)"_cp437,
        ""_cp437,
        "Right then, off we go, as the actress said to the..."_cp437,
    },
    .write_name = {"Go on then, scribble your name in the book."_cp437},
    .name_prompt = "Your name"_cp437,
    .known_as = "So at the hotel you will now be known as... "_cp437,
    .bellboy = {"The bellboy shows you up to your room, dragging your bags behind him."_cp437},
},

.desert = {
    .one_hump = "One-humped"_cp437,
    .two_humps = "Two-humped"_cp437,
    .this_year = "This year's model"_cp437,
    .last_year = "Last year's model"_cp437,
    .trained = "Trained to peak fitness"_cp437,
    .normal = "Normal fitness"_cp437,
    .camel_type = {{"Choose a type of camel."_cp437}, {"A) 1 Humped"_cp437, "B) 2 humped"_cp437}},
    .camel_model = {
        {"Your choice: "_cp437, "Choose the camel's model year."_cp437},
        {"A) This year's model"_cp437, "B) Last year's model"_cp437},
    },
    .model_quit = "X) 100-year-old buried model (Quit)"_cp437,
    .camel_fitness = {
        {"Choose the camel's performance rating."_cp437},
        {"A) Trained to peak fitness"_cp437, "B) Normal fitness"_cp437},
    },
    .fitness_quit = "X) Half-dead old slowcoach (Quit)"_cp437,
    .your_choices = "Your choices:"_cp437,
    .type_label = "Type         : "_cp437,
    .model_label = "Model year   : "_cp437,
    .fitness_label = "Performance  : "_cp437,
    .journey = {{"What now?"_cp437}, {"A) Off to find Sulhaf"_cp437, "B) Travel gear"_cp437}},
    .gear = {
        "You take along the following gear:"_cp437,
        "-Water"_cp437,
        "-Food"_cp437,
        "-An electronic game"_cp437,
    },
    .rest = {"You play the electronic game for a bit, and have a drink and a bite."_cp437},
    .no_gear = {"You haven't got any travel gear!"_cp437},
    .bunker = {{"So, off to look for Sulhaf's bunker."_cp437}, {"A) Onwards"_cp437, "B) Take a break"_cp437}},
    .desert = {{"You trudge on through the desert."_cp437}, {"A) Onwards"_cp437, "B) Take a break"_cp437}},
    .crossroads = {{"You come to a crossroads."_cp437}, {"A) Read the signpost"_cp437, "B) Take a break"_cp437}},
    .signpost = {
        {
            "You study the signpost."_cp437,
            ""_cp437,
            "Left : Not this way!"_cp437,
            "Right: Definitely not this way."_cp437,
            "Back : Don't bother."_cp437,
            "Ahead: Thisss way!"_cp437,
        },
        {"A) Left"_cp437, "B) Right"_cp437, "C) Ahead"_cp437},
    },
},
};
// clang-format on

}  // namespace story
