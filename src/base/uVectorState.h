#pragma once
// Code that uses 256-bit AVX (Qt's raster painting, the font shaper, some of the C library) may return
// with the upper halves of the vector registers dirty. The optimiser is plain SSE code, and while that
// state is dirty every one of its vector instructions pays for a merge with the upper halves: on the
// sample kitchen order a run made a quarter fewer passes after a window had been painted. vzeroupper
// clears the state; it exists only where AVX does, so it is issued only there.

namespace kestrix {

inline void ClearUpperVectorState()
{
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        asm volatile("vzeroupper");
#endif
}

} // namespace kestrix
