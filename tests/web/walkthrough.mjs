// The way from the briefing to the signpost, in the steps the in-process walkthrough takes
// (tests/core/story_test.cpp: kToStreet, kWithdraw, kToPlane, ... kToSignpost).
export const TO_SIGNPOST = [
    'A\r', 'B\r',                          // home, yard
    'A\r', 'A\r', 'A\r',                   // bank, counter, withdraw
    'B\r', 'C\r', 'A\r', 'C\r',            // buy a ticket, board
    'C\r',                                 // sleep
    'C\r', 'B\r', 'A\r',                   // exchange, out, hotel
    'A\r', 'Kalle\r',                      // register
    'A\r', 'B\r', 'B\r',                   // lesson, out, rent
    'B\r', 'A\r', 'B\r',                   // two humps, new, normal
    'B\r', 'A\r', 'A\r', 'A\r', 'A\r',     // gear, on and on
];

