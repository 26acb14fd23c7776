// How many threads a read of many directories or entries is worth: the
// reads are system calls, so extra threads gain only where a core is free to
// run them; on a busy machine they only contend, and cost CPU time.
#pragma once

namespace dos {

// The cores this process may run on that no other runnable task is using
// now (the running count of /proc/loadavg, this process counted out), at
// least 1 and at most `at_most`. Where the host does not tell, every core.
unsigned free_cores(unsigned at_most);

// Test hook: a fixed count (0 gives the measured one back), so that a test
// of the threaded reads runs several threads however busy the machine is.
void set_reading_threads(unsigned count);

}  // namespace dos
