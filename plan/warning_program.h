// `onwarn`: the user's program, started at each warning of the plan.
#pragma once

// Starts `onwarn`, when it is set, with three arguments: the percent
// warned, the KB used and the quota's KB. Nobody waits for it. A start that
// fails is logged, once until a start succeeds again.
void StartWarningProgram(int percent);
