#pragma once
// The rating rule of an online game: both devices apply it after a match, and the game service recomputes it
// rather than take a device's number.

// The new rating after a game against an opponent: result is 1 for a win, 0 for a loss or a draw. Never below
// 0; ratings come from outside, so any pair of values is taken without overflow.
int onlineRatingAfterGame(int result, int own, int opponent);
