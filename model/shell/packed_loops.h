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
