#pragma once

#include <QHash>
#include <QObject>

// Values kept beside controls, each gone with its control. Faster to reach
// than a dynamic property, which Qt looks for by name among all the class's
// own properties first; the style reads a control's record on every paint.
// The entry's value starts default and stays until the control goes.
template <typename Value> class ControlTable {
  public:
    ControlTable() = default;
    ControlTable(const ControlTable &) = delete;
    ControlTable &operator=(const ControlTable &) = delete;

    // The control's value, or null when it has none yet. Valid until the
    // next entry is made.
    const Value *find(const QObject *control) const {
        const auto it = m_values.constFind(control);
        return it == m_values.cend() ? nullptr : &*it;
    }

    // The control's value, made default on first use.
    Value &at(QObject *control) {
        if (auto it = m_values.find(control); it != m_values.end())
            return *it;
        QObject::connect(control, &QObject::destroyed, &m_owner,
                         [this, control] { m_values.remove(control); });
        return *m_values.insert(control, Value{});
    }

  private:
    QHash<const QObject *, Value> m_values;
    // Holds the connections, so they end with the table.
    QObject m_owner;
};
