#pragma once

#include <atomic>
#include <cstdint>

// Which version of a list a holder has: every new holder and every edit take
// a value no version had before, in any holder, so one who wrote the list
// can later tell by a single comparison whether it still holds that very
// version. A copy keeps the value, as it holds the same list.
class EditMark {
  public:
    EditMark() : m_value(next()) {}

    // Called by every edit of the list made outside the one who keeps watch.
    void bump() { m_value = next(); }

    friend bool operator==(const EditMark &, const EditMark &) = default;

  private:
    static std::uint64_t next() {
        static std::atomic<std::uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    std::uint64_t m_value;
};
