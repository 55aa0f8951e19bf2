// Things set up push how to take themselves back; unwind() takes them back newest first.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace os {

class UndoStack {
  public:
    UndoStack() = default;
    UndoStack(const UndoStack&) = delete;
    UndoStack& operator=(const UndoStack&) = delete;
    ~UndoStack() { unwind(); }

    void push(std::function<void()> undo) { undos_.push_back(std::move(undo)); }
    void unwind() {
        while (!undos_.empty()) {
            auto undo = std::move(undos_.back());
            undos_.pop_back();
            undo();
        }
    }

  private:
    std::vector<std::function<void()>> undos_;
};

}  // namespace os
