// Effects run other effects: sub-effects, ground attacks, triggers. Rows
// that name each other would recurse without end, so every such run holds
// one level of a counter for as long as it lasts, and a run that would pass
// the bound does nothing.
#pragma once

namespace CorvaneBattle {

constexpr int kMaxEffectNesting = 16;

class EffectNesting {
public:
    explicit EffectNesting(int& counter) : m_counter(counter), m_admitted(counter < kMaxEffectNesting) {
        if (m_admitted) ++m_counter;
    }
    ~EffectNesting() {
        if (m_admitted) --m_counter;
    }
    EffectNesting(const EffectNesting&) = delete;
    EffectNesting& operator=(const EffectNesting&) = delete;

    bool admitted() const { return m_admitted; }

private:
    int& m_counter;
    bool m_admitted;
};

}  // namespace CorvaneBattle
