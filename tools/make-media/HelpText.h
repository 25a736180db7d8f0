#pragma once
// The text of the help picture, as rich text. It must say what the game does: the tests read
// it from here.

inline constexpr const char* HelpText =
    "<h2 style='color:#ffe070'>How to play</h2>"
    "<p>The board has 5 by 5 cells and one hole. <b>Click or drag a bubble next to the hole</b> "
    "to slide it in, or use the <b>arrow keys</b> or a joystick. Every move costs 1 point.</p>"
    "<p><b>Line up bubbles of one colour</b> in a column or a row: 3 or more on Easy, 4 on "
    "Normal, 5 on Hard. The line vanishes and every bubble in it scores its colour's value "
    "times the length of the line; new bubbles grow in its place, and new lines they make "
    "score too.</p>"
    "<p>The small pictures at the bottom right <b>suggest a colour</b>. When the last bubble "
    "a move removes has that colour, you win a <b>bonus</b>: extra points, a cherry and a "
    "proverb.</p>"
    "<p>The black <b>explode bubble</b> can be clicked away: it costs as many cherries as your "
    "level, and 250 points.</p>"
    "<p>Every 500 points times your level bring a <b>new level</b> and a new picture. The clock "
    "gives 60 minutes on Easy, 30 on Normal and 20 on Hard; every full minute costs points. "
    "The game pauses when no bubble was clicked for a minute: moves by arrow keys or "
    "joystick do not count. Beat the best score for a fanfare!</p>"
    "<p><b>Keys:</b> arrows move, F1 help, F2 set-up, Esc exit; any other key, a click on the "
    "picture or the big button switches between the board and the picture. A right click "
    "pauses. Drag the panels to place them.</p>";
