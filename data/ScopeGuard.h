#pragma once

#include <type_traits>
#include <utility>

namespace data {

// Runs an undo step when the scope it guards ends, whether by return or by
// a failure, unless dismissed first. The step may not fail: it releases
// something (a lock, an open file) whose release cannot go wrong.
template <typename Step>
class ScopeGuard {
    static_assert(std::is_nothrow_invocable_v<Step>, "an undo step may not fail");

public:
    explicit ScopeGuard(Step step) : step_(std::move(step)) { }
    ~ScopeGuard()
    {
        if (armed_)
            step_();
    }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

    void dismiss() { armed_ = false; }

private:
    Step step_;
    bool armed_ = true;
};

} // namespace data
