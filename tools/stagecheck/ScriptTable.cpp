/*
 * Keeps one fixed, read-only entry per numbered stage and looks it up by stage number. An entry's
 * position is its stage, so inserting or reordering rows shifts the scripts of the stages after
 * it. If there are fewer rows than kLastStage, the code still compiles and the remaining stages
 * get default entries. Callers receive a pointer into the table, which they must not free.
 */
#include "ScriptTable.h"

#include <array>

namespace stagecheck {

namespace {

// Index 0 is stage 1.
const std::array<StageScript, kLastStage> kStages{{
    {{0, 3}, {0}, true, false},
    {{0}, {0}, false, false},
    {{10}, {10}, true, false},
    {{3, 4}, {3}, true, false},
    {{4, 11}, {4, 11}, true, false},
    {{0, 3, 11}, {0}, false, false},
    {{3}, {3}, false, false},
    {{2, 10}, {2}, false, false},
    {{6, 11}, {6}, false, true},
    {{7, 8}, {8}, true, false},
    {{3, 10}, {3, 10}, false, false},
    {{3, 4, 10, 13}, {3, 4, 10}, false, false},
    {{3}, {3}, false, false},
    {{3, 4, 10, 15}, {3, 4, 10}, false, true},
    {{3, 6, 15}, {3, 15}, false, false},
    {{3, 15}, {3, 15}, false, false},
    {{3, 4, 10, 13, 19}, {3, 4, 10, 19}, false, false},
    {{0, 3, 15, 18}, {0, 15}, false, false},
    {{4, 18, 19}, {4, 18, 19}, false, false},
    {{18, 19, 23}, {18, 19, 23}, false, true},
    {{18, 19, 22}, {18, 19, 22}, false, true},
    {{14, 19, 20}, {14, 19, 20}, false, true},
    {{3, 4, 18, 21, 22, 23}, {4, 18, 21, 22, 23}, false, true},
    {{4, 18, 19, 22}, {4, 18, 19, 22}, false, true},
    {{0, 5, 8, 18, 19, 20, 22}, {0, 5, 8, 18, 19, 20}, true, true},
    {{16, 18, 19, 22}, {16, 18, 19, 22}, false, false},
    {{3, 14, 17, 19}, {3, 14, 17, 19}, false, false},
    {{4, 8, 18, 19, 20, 23}, {4, 8, 18, 19, 20, 23}, false, true},
    {{2, 3, 4, 8, 15, 16, 17, 19, 20, 22}, {2, 4, 8, 15, 16, 17, 19, 20, 22}, false, true},
    {{8, 16, 17, 18, 20, 22}, {8, 16, 17, 18, 20, 22}, false, true},
}};

}  // namespace

const StageScript* stageScript(int stage) {
    // The range test has to come before the index is formed. Stage 5 reads index 4, the row that
    // starts with {4, 11}.
    if (stage < kFirstStage || stage > kLastStage)
        return nullptr;
    return &kStages[static_cast<std::size_t>(stage - 1)];
}

}  // namespace stagecheck
