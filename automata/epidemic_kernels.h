// The ways of working out one epidemic generation from the wrapped previous
// grid. They give the same levels, bit for bit.
#pragma once

#include "automata/epidemic_rules.h"

namespace automata {

// One cell at a time, the rule exactly as it reads; any ill level.
void epidemic_step_literal(const EpidemicGrid& previous, EpidemicGrid& current,
                           const EpidemicParams& params);

// Two cells at a time; an ill level of 1 or more.
void epidemic_step_lanes2(const EpidemicGrid& previous, EpidemicGrid& current,
                          const EpidemicParams& params);

// Four cells at a time where the processor has AVX2, else two; an ill level of
// 1 or more.
void epidemic_step_lanes4(const EpidemicGrid& previous, EpidemicGrid& current,
                          const EpidemicParams& params);

// True when epidemic_step_lanes4 really works four cells at a time.
bool epidemic_has_lanes4();

}  // namespace automata
