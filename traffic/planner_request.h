// The connection planner's request that our own Connect made.
#pragma once

// Ends the request, if there is one, and forgets it: each request is
// released exactly once.
void ReleasePlannerRequest();
