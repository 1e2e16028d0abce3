#pragma once

#include "rules/ArmyRevision.h"
#include "rules/OrderedMap.h"

#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <utility>
#include <vector>

// Unit id to a whole count, in the order units were added; never below 0.
// An ordered map that moves the army revision on every way in that can
// write (and on construction and destruction), so totals cached behind the
// revision cannot miss a change. Reading needs a const view: a loop over a
// non-const map counts as a write. Only the village's home troops, made with
// `HOME`, move the home counter instead; a copy or a move of them is an
// ordinary map again, so troops that leave home keep moving the revision.
class TroopCounts : public tsl::ordered_map<QString, qint64, QStringKeyHash, std::equal_to<QString>,
                                            std::allocator<std::pair<QString, qint64>>,
                                            std::vector<std::pair<QString, qint64>>> {
    // Held in one vector rather than OrderedMap's deque: a few dozen entries
    // at most, made and dropped by the thousand in a battle or a merge, and
    // no reference into them is kept across an insert.
    using Base =
        tsl::ordered_map<QString, qint64, QStringKeyHash, std::equal_to<QString>,
                         std::allocator<std::pair<QString, qint64>>, std::vector<std::pair<QString, qint64>>>;

  public:
    using Base::value_type;
    struct Home {};
    static constexpr Home HOME{};

    explicit TroopCounts(Home) : m_counter(&ArmyRevision::g_home_counter) { bump(); }

    TroopCounts() { bump(); }
    TroopCounts(std::initializer_list<value_type> init) : Base(init) { bump(); }
    TroopCounts(const Base &other) : Base(other) { bump(); }
    TroopCounts(const OrderedMap<QString, qint64> &other) : Base(other.begin(), other.end()) { bump(); }
    TroopCounts(Base &&other) noexcept : Base(std::move(other)) { bump(); }
    TroopCounts(const TroopCounts &other) : Base(other) { bump(); }
    TroopCounts(TroopCounts &&other) noexcept : Base(std::move(other)) {
        bump();
        other.bump();
    }
    template <class It> TroopCounts(It first, It last) : Base(first, last) { bump(); }
    ~TroopCounts() { bump(); }

    TroopCounts &operator=(const TroopCounts &other) {
        bump();
        Base::operator=(other);
        return *this;
    }
    TroopCounts &operator=(TroopCounts &&other) noexcept {
        bump();
        other.bump();
        Base::operator=(std::move(other));
        return *this;
    }
    TroopCounts &operator=(std::initializer_list<value_type> init) {
        bump();
        Base::operator=(init);
        return *this;
    }

    qint64 &operator[](const QString &key) {
        bump();
        return Base::operator[](key);
    }
    qint64 &operator[](QString &&key) {
        bump();
        return Base::operator[](std::move(key));
    }

    using Base::at;
    qint64 &at(const QString &key) {
        bump();
        return Base::at(key);
    }

    using Base::begin;
    using Base::end;
    iterator begin() noexcept {
        bump();
        return Base::begin();
    }
    iterator end() noexcept {
        bump();
        return Base::end();
    }

    using Base::find;
    iterator find(const QString &key) {
        bump();
        return Base::find(key);
    }

    std::pair<iterator, bool> insert(const value_type &value) {
        bump();
        return Base::insert(value);
    }
    std::pair<iterator, bool> insert(value_type &&value) {
        bump();
        return Base::insert(std::move(value));
    }
    template <class It> void insert(It first, It last) {
        bump();
        Base::insert(first, last);
    }
    template <class M> std::pair<iterator, bool> insert_or_assign(const QString &key, M &&value) {
        bump();
        return Base::insert_or_assign(key, std::forward<M>(value));
    }
    template <class... Args> std::pair<iterator, bool> emplace(Args &&...args) {
        bump();
        return Base::emplace(std::forward<Args>(args)...);
    }
    template <class... Args> std::pair<iterator, bool> try_emplace(const QString &key, Args &&...args) {
        bump();
        return Base::try_emplace(key, std::forward<Args>(args)...);
    }

    iterator erase(const_iterator pos) {
        bump();
        return Base::erase(pos);
    }
    iterator erase(const_iterator first, const_iterator last) {
        bump();
        return Base::erase(first, last);
    }
    size_type erase(const QString &key) {
        bump();
        return Base::erase(key);
    }
    void clear() noexcept {
        bump();
        Base::clear();
    }
    void pop_back() {
        bump();
        Base::pop_back();
    }
    size_type unordered_erase(const QString &key) {
        bump();
        return Base::unordered_erase(key);
    }
    using Base::back;
    using Base::front;
    using Base::nth;
    value_type &front() = delete;
    value_type &back() = delete;
    iterator nth(size_type index) = delete;

    void swap(TroopCounts &other) {
        bump();
        other.bump();
        Base::swap(other);
    }

  private:
    void bump() { ArmyRevision::bump(*m_counter); }

    // Never copied or moved with the entries: the owner decides it.
    ArmyRevision::Counter *m_counter = &ArmyRevision::g_counter;
};
