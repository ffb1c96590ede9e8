// Counting what C++ allocates: the benchmark that links this counts every
// call of operator new in its process.
#pragma once

namespace bench {

// Calls of operator new since the process started.
long NewCount();

}  // namespace bench
