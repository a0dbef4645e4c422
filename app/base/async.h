#pragma once
// A one-shot result that a coroutine can await and any code can complete later. Unlike
// awaiting a Qt signal, it never strands the waiter: whoever owns the completion completes it
// (with a default when it goes away), so every awaiting coroutine resumes exactly once.

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace async {

template <typename T> class Completion {
    struct State {
        std::optional<T> value;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    Completion() : m_state(std::make_shared<State>()) {}

    bool isDone() const { return m_state->value.has_value(); }

    // Stores the value and resumes every waiter; later calls do nothing.
    void complete(T value) const
    {
        auto state = m_state; // keep alive while waiters run
        if (state->value)
            return;
        state->value = std::move(value);
        auto waiters = std::move(state->waiters);
        for (auto h : waiters)
            h.resume();
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> h) { state->waiters.push_back(h); }
        T await_resume() { return *state->value; }
    };
    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    std::shared_ptr<State> m_state;
};

} // namespace async
