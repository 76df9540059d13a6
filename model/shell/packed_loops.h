#pragma once
// Marks a function whose loop the compiler packs and whose cost is the packed division: it
// is built twice, for processors with 256-bit vectors and for any, and the program takes
// the wider one where the processor has it. Both builds do the same correctly rounded
// operations in the same order, so their results agree to the bit; the wider one is built
// without fused multiply-add, which would round differently.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
#define LIMNEX_PACKED_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define LIMNEX_PACKED_LOOP
#endif

// Marks a function whose loop copies an array beside other work: the copy stays in the
// loop's sweep instead of becoming a call of the library's copy, which costs more than the
// stores of a short array.
#if defined(__GNUC__) && !defined(__clang__)
#define LIMNEX_NO_COPY_CALLS __attribute__((optimize("no-tree-loop-distribute-patterns")))
#else
#define LIMNEX_NO_COPY_CALLS
#endif
