#pragma once

#include "social/RankingRows.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>

class MainContext;
class QAbstractButton;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The rankings page: the top players of a category or the top alliances,
// from the server signed in and from the local game signed out, with the
// player's own row repeated under the list.
class RankingUI : public QWidget {
    Q_OBJECT
  public:
    using Json = nlohmann::ordered_json;

    explicit RankingUI(MainContext &context, QWidget *parent = nullptr);

    QString current_category = QStringLiteral("power");
    QPointer<QScrollArea> ranking_scroll;
    QPointer<QWidget> list_container;
    QPointer<QWidget> player_footer;
    QMap<QString, QPointer<QPushButton>> category_buttons;

    void refresh_rankings();
    void _select_category(const QString &category);
    // Each fill takes the next generation; an answer of an older fill adds
    // nothing, so quick switches never leave two categories in the list.
    QCoro::Task<> _populate_rankings();
    bool is_built() const { return m_built; }
    // The rows of the server's answer for the current category, in place of
    // what the list holds.
    void _fill_from_answer(const Json &data);

    void _remember_row_scroll();
    bool _row_stayed_stationary() const;

  signals:
    void player_profile_requested(const nlohmann::ordered_json &player);
    void alliance_profile_requested(const nlohmann::ordered_json &alliance);

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void _build();
    void place_toggles();
    void keep_clear_of_events_button();
    void keep_clear_of_drawer_tab();
    // A phone's row puts the metric under the name; a wider one beside it.
    bool rows_stacked() const;
    void arrange_rows();
    void arrange_row(QPushButton *row, bool stacked) const;
    void show_fill(const RankingRows::Fill &fill);
    QPushButton *make_row(const RankingRows::Row &row, const QString &hover);
    void on_row_tap(const RankingRows::Row &row);
    int scroll_offset() const;

    MainContext &m_context;
    bool m_built = false;
    quint64 m_generation = 0;
    int m_scroll_at_press = 0;
    QGridLayout *m_toggle_grid = nullptr;
    QPointer<QLabel> m_title;
    int m_toggle_columns = 0;
    QPointer<QWidget> m_drawer_toggle;
};
