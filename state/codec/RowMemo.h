#pragma once

#include "state/codec/JsonRead.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The rows of one server list in the last answer, as sent and as read. The
// live answer comes every few seconds and mostly repeats its armies and
// merchants row for row (their times are absolute), so a row sent again
// unchanged is taken from here instead of being read again. What is kept is
// what the row says, before its times are put on the game clock, so it does
// not depend on when it arrived; the rows themselves are kept in their byte
// form, cheaper to hold and to compare than a copy of the tree.
//
// A row's reading is kept only once the row has come twice in a row: a list
// whose rows change with every answer then costs little more than reading
// it, and one that stands still is read once more and then not again.
//
// Rows are matched in order, each against the next unmatched row of the
// last answer or the one after it: a row added or gone anywhere costs only
// itself. A row that parts from the next unmatched one only after its first
// key (the same row, say its time changed) takes that one's place, so the
// rows after it are matched with theirs. A row is compared only up to its
// first difference, and its own form is written only when it differs; the
// forms of rows gone lend their room to those written next.
template <class Record> class RowMemo {
  public:
    // Starts a list read by `reader`; a memo last filled by another reader
    // forgets what it holds.
    void begin(int reader) {
        if (reader != m_reader) {
            m_sent.clear();
            m_read.clear();
            m_reader = reader;
        }
        m_cursor = 0;
        m_next_sent.clear();
        m_next_read.clear();
    }

    // What `read` makes of `row`, from the last answer when that sent the
    // same row and its reading was kept.
    template <class Read> Record recall(const nlohmann::ordered_json &row, Read &&read) {
        std::string form;
        if (!m_spare.empty()) {
            form = std::move(m_spare.back());
            m_spare.pop_back();
        }
        if (m_cursor < m_sent.size()) {
            const JsonRead::FormComparison compared =
                JsonRead::same_byte_form_or_write(row, m_sent[m_cursor], form);
            if (compared.same) {
                m_spare.push_back(std::move(form));
                return matched(m_cursor, row, read);
            }
            if (compared.same_items >= 2) {
                // The same row (its first key, its id, alike) with something
                // changed further on: the next row is matched after it.
                m_spare.push_back(std::move(m_sent[m_cursor]));
                ++m_cursor;
            } else if (m_cursor + 1 < m_sent.size() && m_sent[m_cursor + 1] == form) {
                // The row now written out: the one after is a plain compare.
                m_spare.push_back(std::move(form));
                return matched(m_cursor + 1, row, read);
            }
        } else {
            JsonRead::write_byte_form(row, form);
        }
        m_next_sent.push_back(std::move(form));
        m_next_read.emplace_back();
        return read(row);
    }

    // Ends the list: its rows are what the next answer is matched against.
    void end() {
        for (std::string &form : m_sent)
            if (!form.empty())
                m_spare.push_back(std::move(form));
        if (m_spare.size() > m_next_sent.size())
            m_spare.resize(m_next_sent.size());
        std::swap(m_sent, m_next_sent);
        std::swap(m_read, m_next_read);
        m_next_sent.clear();
        m_next_read.clear();
    }

    std::size_t size() const { return m_sent.size(); }

  private:
    template <class Read> Record matched(std::size_t i, const nlohmann::ordered_json &row, Read &read) {
        m_cursor = i + 1;
        m_next_sent.push_back(std::move(m_sent[i]));
        if (!m_read[i])
            m_read[i] = read(row);
        m_next_read.push_back(std::move(m_read[i]));
        return *m_next_read.back();
    }

    std::vector<std::string> m_sent, m_next_sent;
    std::vector<std::optional<Record>> m_read, m_next_read; // none: seen once
    std::vector<std::string> m_spare;                       // room of forms no longer held
    std::size_t m_cursor = 0;
    int m_reader = -1;
};
