#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class MainContext;
class QFrame;
class QLabel;
class TextureRect;
struct ResearchNode;

// The grey pictures of the cards whose research the House of Knowledge's
// level does not reach yet: each is made once, on first use, and every card
// of that research shares it.
class ResearchPictures {
  public:
    // The research's picture, or a null one when the asset is missing.
    static QString asset_path(const QString &research_id);
    // The grey and darkened form of a research's colour picture.
    QPixmap grey_picture(const QString &research_id, const QPixmap &colour);
    int grey_count() const { return m_grey.size(); }

    // Each pixel becomes its luma (0.299 R + 0.587 G + 0.114 B) × 0.55,
    // alpha unchanged.
    static QImage grey_image(const QImage &image);

  private:
    QHash<QString, QPixmap> m_grey;
};

// The picture area of a research card: the picture in its frame (green when
// researched, gold otherwise), the level band of a locked research, the
// "done" badge, and the research's description, which a tap anywhere on the
// area shows or hides.
class ResearchPicture : public QWidget {
    Q_OBJECT
  public:
    static constexpr QSize MINIMUM_SIZE{280, 205};

    // `picture` null: the area stays empty but for its band, badge and
    // description. `level_band` empty: no band. The area is never narrower
    // than MINIMUM_SIZE unless `minimum_width` is.
    ResearchPicture(const QPixmap &picture, bool completed, const QString &level_band,
                    const QString &description, int minimum_width = MINIMUM_SIZE.width(),
                    QWidget *parent = nullptr);

    QLabel *effect_layer() const { return m_effect; }
    TextureRect *picture() const { return m_picture; }
    void toggle_effect();

  protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void place_children();

    QFrame *m_frame = nullptr;
    TextureRect *m_picture = nullptr;
    QLabel *m_band = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_effect = nullptr;
    int m_frame_width = 2;
    bool m_pressed_inside = false;
};

// The facts one card is drawn from.
struct ResearchCardFacts {
    QString state;  // the research status: "locked", "available", ...
    QString reason; // its hint
    bool level_locked = false;
    int required_level = 1;
    qint64 required_xp = 0;
    qint64 current_xp = 0;

    bool completed() const { return state == u"completed"; }
    // The card offers its start: available and affordable.
    bool offered() const { return state == u"available" && current_xp >= required_xp; }
};

// A research card: the name, the picture area, the XP bar and the action
// button. `on_start` runs on a press of the enabled button. The card is at
// least MINIMUM_SIZE, but never wider than `room` (a phone's list is
// narrower than a card).
class ResearchCard {
  public:
    static constexpr QSize MINIMUM_SIZE{300, 390};
    // Marks the action button with whether its rules enable it.
    static constexpr const char *OFFERED_MARK = "research_offered";

    static ResearchCardFacts facts(MainContext &context, const ResearchNode &research);
    static QWidget *build(MainContext &context, const ResearchNode &research, const ResearchCardFacts &facts,
                          ResearchPictures &pictures, int room, std::function<void()> on_start,
                          QWidget *parent = nullptr);
};
