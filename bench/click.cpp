// What one click on a tile costs: NumMove with its ColorSet and FinshSearch, on
// the main window offscreen, during a game. The clicks slide one tile into the
// gap and back again, so the board never becomes solved (a solved board would
// open the Top 10). Only the handler is timed; the repaint it schedules is not.
//
//   click [--batches N]
//
// Last line: "click_us: <median µs per click> us".

#include "offscreen_game.h"
#include "platform/panel.h"
#include "platform/ticktimer.h"
#include "rules.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    int batches = 31;
    if (!readIntOptions(argc, argv, {{"--batches", &batches}}, "click [--batches N]"))
        return 2;
    batches = std::max(1, batches);

    OffscreenGame game(argc, argv);
    TForm1 &form = game.form;
    form.timeOfDay = [] { return std::chrono::nanoseconds(20240601); };
    form.Button1Click();

    // The gap and a tile beside it in the same row.
    int gap = 0;
    for (int i = 8; i <= 23; ++i)
        if (form.cellAt(i)->text().isEmpty())
            gap = i;
    const int tile = (gap - 8) % 4 == 0 ? gap + 1 : gap - 1;
    Panel *const there = form.cellAt(tile);
    Panel *const back = form.cellAt(gap);

    form.NumMove(there);
    if (!form.gameRunning() || !there->text().isEmpty()) {
        std::fprintf(stderr, "click: the tile did not slide, or the game ended\n");
        return 1;
    }
    form.NumMove(back);

    using Clock = std::chrono::steady_clock;
    constexpr int PairsPerBatch = 500;
    std::vector<double> perClick;
    for (int b = 0; b < batches; ++b) {
        const Clock::time_point start = Clock::now();
        for (int k = 0; k < PairsPerBatch; ++k) {
            form.NumMove(there);
            form.NumMove(back);
        }
        const std::chrono::duration<double, std::micro> took = Clock::now() - start;
        perClick.push_back(took.count() / (2 * PairsPerBatch));
        game.app.processEvents(); // the repaints the batch scheduled, outside the timing
    }
    std::sort(perClick.begin(), perClick.end());
    std::printf("click: median of %d batches of %d clicks, fastest %.2f us, slowest %.2f us\n", batches,
                2 * PairsPerBatch, perClick.front(), perClick.back());
    std::printf("click_us: %.2f us\n", perClick[perClick.size() / 2]);
    return 0;
}
