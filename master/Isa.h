#pragma once
// The engine is built twice where the processor family allows: once for every x86-64
// processor and once with the x86-64-v3 instructions (population count, bit scans,
// BMI2, AVX2). Each build lives in an inline namespace of its own, master::portable or
// master::v3, so that both fit in one module, which picks one when it first plays.
// Both run the same searches and choose the same squares.
#ifndef MASTER_ISA
#define MASTER_ISA portable
#define MASTER_NEW_ENGINE NewPortableEngine
#endif
