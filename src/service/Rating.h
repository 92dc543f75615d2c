#pragma once
// The rating rule both devices apply after an online game; the service recomputes it rather than trusting a
// device's number.

// The new rating after a game: win is 1 for a win, 0 for a loss or a draw. Never below 0.
int ratingAfterGame(int win, int own, int opponent);
