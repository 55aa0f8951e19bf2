// Every text the story shows, by scene, as one table per language (finnish.hpp, english.hpp).
// The scene tables and steps are written once, over these keys; a language is nothing but a
// table of this shape. A block of lines is an array, so a translation has the same line count
// by construction; the other layout rules are checked at compile time by layout_holds.
// Internal to the story. All texts are code page 437 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace story {

template <std::size_t N>
using Lines = std::array<std::string_view, N>;

// A menu scene's header lines and its option lines, the X line left out ("A) ...", "B) ...").
template <std::size_t H, std::size_t O>
struct Menu {
    Lines<H> header;
    Lines<O> options;

    // The option line of `letter`, so that a scene's table says which letter leads where. The
    // tables are constants, so a letter the menu lacks does not build.
    constexpr std::string_view option(char letter) const {
        return options.at(static_cast<std::size_t>(letter - 'A'));
    }
};

struct TitleTexts {
    std::string_view banner, year, presents;  // red on light grey, rows 10 to 12
    std::string_view title;                   // inside the frame, from (10, 33)
    std::string_view title_hint;              // (15, 33)
    // Rows 1, 3, 4, 5 and 7 of the credits; the contact lines are no language's.
    Lines<5> credits;
    std::string_view credits_hint;  // (15, 30)
};

struct HomeTownTexts {
    Lines<8> story;
    Lines<5> mission;
    std::string_view warning;  // the Caps Lock warning and the freeware note on one line
    Menu<1, 1> home;
    Menu<1, 2> yard;
    Menu<5, 1> garage;
    Menu<1, 3> street;
    Menu<1, 2> bank, counter;
    Menu<1, 3> kiosk;
    Lines<1> no_money;  // at the kiosk and at the airport
    Lines<1> cigarettes, light;
    Lines<1> payout, empty_account;
};

struct FlightTexts {
    Menu<1, 3> airport;
    Lines<1> no_ticket, tickets;
    Menu<1, 3> plane;
    Menu<1, 4> drinks;
    Lines<2> sold_out;
    Menu<1, 4> toilet;
    Lines<2> pee;
    Lines<3> poo;
    Lines<4> splash;
    Lines<1> kossu;
    std::string_view drink_prompt, your_order, enjoy;
    Lines<2> passed_out;
    Lines<1> sleep;
};

struct HotelTexts {
    std::string_view arrival, look_opening;  // the first line of each narration
    Lines<3> airport;                        // the airport's description after it
    Lines<2> madman_corner, soldiers;        // the rest of the look around
    Menu<1, 4> hot_airport;
    Lines<1> money_exchange;
    Menu<1, 3> madman;
    Lines<2> babble, beer;
    Menu<2, 2> outside;
    Lines<1> no_currency, no_language, no_room;
    Menu<1, 3> reception;
    Menu<1, 2> room;
    Lines<6> lesson;
    Lines<1> write_name;
    std::string_view name_prompt, known_as;
    Lines<1> bellboy;
};

struct DesertTexts {
    // The camel choices as stored and shown in the summary.
    std::string_view one_hump, two_humps, this_year, last_year, trained, normal;
    Menu<1, 2> camel_type;
    Menu<2, 2> camel_model;  // the first header line is a label for the camel type
    std::string_view model_quit;
    Menu<1, 2> camel_fitness;
    std::string_view fitness_quit;
    std::string_view your_choices, type_label, model_label, fitness_label;
    Menu<1, 2> journey;
    Lines<4> gear;
    Lines<1> rest, no_gear;
    Menu<1, 2> bunker, desert, crossroads;
    Menu<6, 3> signpost;  // a heading, an empty line, four sign lines
};

struct Texts {
    TitleTexts title;
    std::string_view quit;  // the X line of every menu but two
    HomeTownTexts home_town;
    FlightTexts flight;
    HotelTexts hotel;
    DesertTexts desert;
};

// Where a text stands: the scene or response, the line within it, and for an option line the
// letter it must begin with (0 for any other text).
struct TextKey {
    std::string_view name;
    std::size_t line = 0;
    char letter = 0;
};

// Every text of two tables side by side: f(key, a, b) once for each line.
template <typename F>
constexpr void for_each_text(const Texts& a, const Texts& b, F&& f) {
    auto one = [&](std::string_view name, std::string_view x, std::string_view y) {
        f(TextKey{name}, x, y);
    };
    auto lines = [&]<std::size_t N>(std::string_view name, const Lines<N>& x, const Lines<N>& y,
                                    bool options = false) {
        for (std::size_t i = 0; i < N; ++i)
            f(TextKey{name, i, options ? static_cast<char>('A' + i) : '\0'}, x[i], y[i]);
    };
    auto menu = [&]<std::size_t H, std::size_t O>(std::string_view name, const Menu<H, O>& x,
                                                  const Menu<H, O>& y) {
        lines(name, x.header, y.header);
        lines(name, x.options, y.options, true);
    };
    auto quit = [&](std::string_view name, std::string_view x, std::string_view y) {
        f(TextKey{name, 0, 'X'}, x, y);
    };
    const TitleTexts &ta = a.title, &tb = b.title;
    one("title.banner", ta.banner, tb.banner);
    one("title.year", ta.year, tb.year);
    one("title.presents", ta.presents, tb.presents);
    one("title.title", ta.title, tb.title);
    one("title.title_hint", ta.title_hint, tb.title_hint);
    lines("title.credits", ta.credits, tb.credits);
    one("title.credits_hint", ta.credits_hint, tb.credits_hint);
    quit("quit", a.quit, b.quit);

    const HomeTownTexts &ha = a.home_town, &hb = b.home_town;
    lines("home_town.story", ha.story, hb.story);
    lines("home_town.mission", ha.mission, hb.mission);
    one("home_town.warning", ha.warning, hb.warning);
    menu("home_town.home", ha.home, hb.home);
    menu("home_town.yard", ha.yard, hb.yard);
    menu("home_town.garage", ha.garage, hb.garage);
    menu("home_town.street", ha.street, hb.street);
    menu("home_town.bank", ha.bank, hb.bank);
    menu("home_town.counter", ha.counter, hb.counter);
    menu("home_town.kiosk", ha.kiosk, hb.kiosk);
    lines("home_town.no_money", ha.no_money, hb.no_money);
    lines("home_town.cigarettes", ha.cigarettes, hb.cigarettes);
    lines("home_town.light", ha.light, hb.light);
    lines("home_town.payout", ha.payout, hb.payout);
    lines("home_town.empty_account", ha.empty_account, hb.empty_account);

    const FlightTexts &fa = a.flight, &fb = b.flight;
    menu("flight.airport", fa.airport, fb.airport);
    lines("flight.no_ticket", fa.no_ticket, fb.no_ticket);
    lines("flight.tickets", fa.tickets, fb.tickets);
    menu("flight.plane", fa.plane, fb.plane);
    menu("flight.drinks", fa.drinks, fb.drinks);
    lines("flight.sold_out", fa.sold_out, fb.sold_out);
    menu("flight.toilet", fa.toilet, fb.toilet);
    lines("flight.pee", fa.pee, fb.pee);
    lines("flight.poo", fa.poo, fb.poo);
    lines("flight.splash", fa.splash, fb.splash);
    lines("flight.kossu", fa.kossu, fb.kossu);
    one("flight.drink_prompt", fa.drink_prompt, fb.drink_prompt);
    one("flight.your_order", fa.your_order, fb.your_order);
    one("flight.enjoy", fa.enjoy, fb.enjoy);
    lines("flight.passed_out", fa.passed_out, fb.passed_out);
    lines("flight.sleep", fa.sleep, fb.sleep);

    const HotelTexts &oa = a.hotel, &ob = b.hotel;
    one("hotel.arrival", oa.arrival, ob.arrival);
    one("hotel.look_opening", oa.look_opening, ob.look_opening);
    lines("hotel.airport", oa.airport, ob.airport);
    lines("hotel.madman_corner", oa.madman_corner, ob.madman_corner);
    lines("hotel.soldiers", oa.soldiers, ob.soldiers);
    menu("hotel.hot_airport", oa.hot_airport, ob.hot_airport);
    lines("hotel.money_exchange", oa.money_exchange, ob.money_exchange);
    menu("hotel.madman", oa.madman, ob.madman);
    lines("hotel.babble", oa.babble, ob.babble);
    lines("hotel.beer", oa.beer, ob.beer);
    menu("hotel.outside", oa.outside, ob.outside);
    lines("hotel.no_currency", oa.no_currency, ob.no_currency);
    lines("hotel.no_language", oa.no_language, ob.no_language);
    lines("hotel.no_room", oa.no_room, ob.no_room);
    menu("hotel.reception", oa.reception, ob.reception);
    menu("hotel.room", oa.room, ob.room);
    lines("hotel.lesson", oa.lesson, ob.lesson);
    lines("hotel.write_name", oa.write_name, ob.write_name);
    one("hotel.name_prompt", oa.name_prompt, ob.name_prompt);
    one("hotel.known_as", oa.known_as, ob.known_as);
    lines("hotel.bellboy", oa.bellboy, ob.bellboy);

    const DesertTexts &da = a.desert, &db = b.desert;
    one("desert.one_hump", da.one_hump, db.one_hump);
    one("desert.two_humps", da.two_humps, db.two_humps);
    one("desert.this_year", da.this_year, db.this_year);
    one("desert.last_year", da.last_year, db.last_year);
    one("desert.trained", da.trained, db.trained);
    one("desert.normal", da.normal, db.normal);
    menu("desert.camel_type", da.camel_type, db.camel_type);
    menu("desert.camel_model", da.camel_model, db.camel_model);
    quit("desert.model_quit", da.model_quit, db.model_quit);
    menu("desert.camel_fitness", da.camel_fitness, db.camel_fitness);
    quit("desert.fitness_quit", da.fitness_quit, db.fitness_quit);
    one("desert.your_choices", da.your_choices, db.your_choices);
    one("desert.type_label", da.type_label, db.type_label);
    one("desert.model_label", da.model_label, db.model_label);
    one("desert.fitness_label", da.fitness_label, db.fitness_label);
    menu("desert.journey", da.journey, db.journey);
    lines("desert.gear", da.gear, db.gear);
    lines("desert.rest", da.rest, db.rest);
    lines("desert.no_gear", da.no_gear, db.no_gear);
    menu("desert.bunker", da.bunker, db.bunker);
    menu("desert.desert", da.desert, db.desert);
    menu("desert.crossroads", da.crossroads, db.crossroads);
    menu("desert.signpost", da.signpost, db.signpost);
}

// Every text is in the list above: a field left out of it would go unchecked. A table is
// nothing but texts, so its size counts them.
static_assert(
    [] {
        std::size_t visited = 0;
        constexpr Texts none{};
        for_each_text(none, none,
                      [&](const TextKey&, std::string_view, std::string_view) { ++visited; });
        return visited;
    }() == sizeof(Texts) / sizeof(std::string_view),
    "for_each_text leaves out a text of Texts");

}  // namespace story
