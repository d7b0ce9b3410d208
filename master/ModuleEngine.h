#pragma once
// What the module needs of a build of the engine, whichever processor it was built for.
#include <cstdint>
#include <memory>

namespace master {

class IEngine {
public:
    virtual ~IEngine() = default;
    // The answer to MakeMove of the module interface (the turn counter is not used).
    virtual uint8_t MakeMove(const uint8_t* board, uint8_t level) = 0;
    // The answer to EvaluateMoves of the module interface: the value of every legal
    // square in `values` (discs, the mover's view) and in `flags` 0 not legal, 1 an
    // estimate, 2 exact. False when the engine declines.
    virtual bool EvaluateMoves(const uint8_t* board, uint8_t level, int8_t* values,
                               uint8_t* flags) = 0;
    // Without the safety caps by the clock (for tests on a busy machine): every answer
    // then depends on the board and the level alone.
    virtual void LiftSafetyCaps() = 0;
};

// The engine built for every processor of the family.
std::unique_ptr<IEngine> NewPortableEngine();
// The engine built with the x86-64-v3 instructions; only in x86-64 builds, only to be
// used where the processor has them.
std::unique_ptr<IEngine> NewV3Engine();

}  // namespace master
