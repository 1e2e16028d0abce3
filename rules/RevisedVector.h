/*
 * Wraps std::vector so that access which could change the records also calls ArmyRevision::bump().
 * The const overloads come in unchanged through the using declarations, while each non-const one
 * is redeclared to bump first and then call the base. The bump takes no argument, so it tells that
 * something may have changed but not which vector. It depends on the static type: a call through a
 * plain std::vector reference goes straight to the base.
 */
#pragma once

#include "rules/ArmyRevision.h"

#include <initializer_list>
#include <utility>
#include <vector>

// A vector of records behind the army revision: every non-const way in
// (which is also every way to change its members or replace one) moves the
// revision, as do construction and destruction. A read that must not count
// as a change goes through a const view, e.g. std::as_const.
template <class T> class RevisedVector : public std::vector<T> {
    using Base = std::vector<T>;

  public:
    using typename Base::const_iterator;
    using typename Base::iterator;
    using typename Base::size_type;
    using typename Base::value_type;

    // The base constructors are not inherited, so only the forms listed here exist; a vector of a
    // given size is made with resize.
    RevisedVector() { ArmyRevision::bump(); }
    RevisedVector(std::initializer_list<T> init) : Base(init) { ArmyRevision::bump(); }
    RevisedVector(const Base &other) : Base(other) { ArmyRevision::bump(); }
    // Takes over the buffer of a plain vector without copying the records.
    RevisedVector(Base &&other) noexcept : Base(std::move(other)) { ArmyRevision::bump(); }
    RevisedVector(const RevisedVector &other) : Base(other) { ArmyRevision::bump(); }
    // Being noexcept lets a standard container that holds such vectors move them when it grows,
    // instead of copying.
    RevisedVector(RevisedVector &&other) noexcept : Base(std::move(other)) { ArmyRevision::bump(); }
    template <class It> RevisedVector(It first, It last) : Base(first, last) { ArmyRevision::bump(); }
    // Records that vanish with their vector are a change as well.
    ~RevisedVector() { ArmyRevision::bump(); }

    // Counts even when both sides hold equal records, since nothing is compared. Assigning a
    // braced list bumps three times: for the temporary, the assignment and the temporary's end.
    RevisedVector &operator=(const RevisedVector &other) {
        ArmyRevision::bump();
        Base::operator=(other);
        return *this;
    }
    RevisedVector &operator=(RevisedVector &&other) noexcept {
        ArmyRevision::bump();
        Base::operator=(std::move(other));
        return *this;
    }

    using Base::operator[];
    // Hides the base's non-const overload of the same signature. The bump happens when the
    // reference is handed out, not when something is written through it.
    T &operator[](size_type index) {
        ArmyRevision::bump();
        return Base::operator[](index);
    }
    using Base::at;
    // The bump comes before the range check, so an index that throws has already counted.
    T &at(size_type index) {
        ArmyRevision::bump();
        return Base::at(index);
    }
    using Base::front;
    T &front() {
        ArmyRevision::bump();
        return Base::front();
    }
    using Base::back;
    T &back() {
        ArmyRevision::bump();
        return Base::back();
    }
    using Base::data;
    T *data() noexcept {
        ArmyRevision::bump();
        return Base::data();
    }
    using Base::begin;
    // A range-for over a non-const vector calls begin and end, so it bumps twice even if the loop
    // only reads.
    iterator begin() noexcept {
        ArmyRevision::bump();
        return Base::begin();
    }
    using Base::end;
    iterator end() noexcept {
        ArmyRevision::bump();
        return Base::end();
    }
    using Base::rbegin;
    auto rbegin() noexcept {
        ArmyRevision::bump();
        return Base::rbegin();
    }
    using Base::rend;
    auto rend() noexcept {
        ArmyRevision::bump();
        return Base::rend();
    }

    void push_back(const T &value) {
        ArmyRevision::bump();
        Base::push_back(value);
    }
    void push_back(T &&value) {
        ArmyRevision::bump();
        Base::push_back(std::move(value));
    }
    template <class... Args> T &emplace_back(Args &&...args) {
        ArmyRevision::bump();
        return Base::emplace_back(std::forward<Args>(args)...);
    }
    // Passes on whichever base form fits the arguments. A braced list cannot be deduced through
    // the template, so such a call needs a named object or a typed temporary.
    template <class... Args> iterator insert(const_iterator pos, Args &&...args) {
        ArmyRevision::bump();
        return Base::insert(pos, std::forward<Args>(args)...);
    }
    template <class... Args> iterator emplace(const_iterator pos, Args &&...args) {
        ArmyRevision::bump();
        return Base::emplace(pos, std::forward<Args>(args)...);
    }
    iterator erase(const_iterator pos) {
        ArmyRevision::bump();
        return Base::erase(pos);
    }
    iterator erase(const_iterator first, const_iterator last) {
        ArmyRevision::bump();
        return Base::erase(first, last);
    }
    void pop_back() {
        ArmyRevision::bump();
        Base::pop_back();
    }
    void clear() noexcept {
        ArmyRevision::bump();
        Base::clear();
    }
    // Covers both the size alone and the size with a fill value.
    template <class... Args> void resize(Args &&...args) {
        ArmyRevision::bump();
        Base::resize(std::forward<Args>(args)...);
    }
    template <class... Args> void assign(Args &&...args) {
        ArmyRevision::bump();
        Base::assign(std::forward<Args>(args)...);
    }
    // One bump is enough for both vectors, because they share the same revision.
    void swap(RevisedVector &other) noexcept {
        ArmyRevision::bump();
        Base::swap(other);
    }
};
