#pragma once

// The process's allocator, set up for large engine documents; call once, first thing in main.
//
// glibc keeps freed small blocks in "fast bins" and merges them all whenever a large block is
// freed. Dropping a status of a large network frees tens of thousands of small blocks and then
// the large ones, so that merge walks memory long gone from the caches and the cost per device of
// dropping a document grows with the network (measured: 0.14, 0.29, 0.57 µs per device at 1,000,
// 10,000 and 40,000 devices). Without fast bins it stays flat (0.11, 0.15, 0.16 µs). Elsewhere
// this does nothing.
void setUpAllocator();
