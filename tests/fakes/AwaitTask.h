#pragma once
// Runs a task to its end in a nested event loop and hands back its value or rethrows its
// exception. (QCoro 0.8's waitFor never returns when the task throws.)

#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>

namespace detail {
template <typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::optional<T>* value, std::exception_ptr* error) {
    try {
        *value = co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
}
} // namespace detail

template <typename T> T awaitTask(QCoro::Task<T> task) {
    std::optional<T> value;
    std::exception_ptr error;
    QCoro::waitFor(detail::settle(std::move(task), &value, &error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}
