#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class MainContext;
class QWidget;

// A unit's information over every screen (the cards of the building list,
// the training and dispatch modals, the armory, the reports): its picture,
// description, weapon level, stats and, for a soldier, the star row that
// buys its next training star with XP. One popup at a time.
class UnitInfoPopup : public QObject {
    Q_OBJECT
  public:
    static constexpr int BACKDROP_ALPHA_PERCENT = 75;

    explicit UnitInfoPopup(MainContext &main, QObject *parent = nullptr);

    // Replaces an open popup; the id is one of the unit table's.
    QWidget *_show_unit_info(const QString &unit_id);
    void close_popup();
    QWidget *popup() const { return m_popup; }

    // The bar toward the next star and its button; `locked` (a card of a
    // unit the building cannot train yet) keeps the button off.
    QWidget *_create_unit_training_mastery_row(const QString &unit_id, bool locked);
    // Signed in through the server, else the local game; a success moves
    // the top bar and has the unit cards rebuilt at the end of the event,
    // never inside the press that asked.
    QCoro::Task<> _upgrade_unit_training_star(QString unit_id);
    // A name on the right, its value on the left; both in the accent when
    // there is one.
    static QWidget *_create_unit_stat_cell(const QString &name, const QString &value,
                                           const std::optional<QColor> &accent = std::nullopt);

    // The unit cards' rebuild after a star was bought (none until those
    // cards exist).
    std::function<void()> rebuild_unit_list;

  private:
    QWidget *build_content(const QString &unit_id);
    MainContext &m_main;
    QPointer<QWidget> m_popup;
};
