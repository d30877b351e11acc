#pragma once
// Makes every allocation of 4 MiB or more a mapping of its own, handed back
// to the system as soon as it is freed. By default the C library raises that
// bound after each large block freed, up to 32 MiB, and the next blocks of a
// long message (a document read, its JSON, its text) then come from the heap
// of whichever worker thread read it, where they stay resident once freed:
// the process grew by a conversation's size each time a huge conversation
// was opened again. Called first at start-up; it holds for the process.

void returnLargeAllocationsToTheSystem();
