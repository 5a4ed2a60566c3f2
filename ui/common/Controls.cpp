#include "Controls.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "CentreOnScreen.h"

namespace koroda::controls {

namespace {
// What of a text takes room on the screen: blanks at its end show nothing
// (the column heads of the score history are names padded with blanks).
QString InkedPart(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace()) --end;
    return text.left(end);
}
}  // namespace

Label::Label(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_fullWidth = font();
}

void Label::SetText(const QString& text) {
    setText(text);
    Fit();
}

void Label::SizeToText(int maxWidth, const QString& text) {
    m_maxWidth = std::max(0, maxWidth);
    setText(text);
    Fit();
}

void Label::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Fit();
}

void Label::paintEvent(QPaintEvent* event) {
    if (m_inkShift == 0 || text().isEmpty() || !pixmap().isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    // As QLabel draws one line of plain text, moved up or down; the label's
    // own edges cut it, not the moved rectangle's.
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect().translated(0, m_inkShift),
                          int(alignment()) | Qt::TextDontClip, palette(), isEnabled(), text(),
                          foregroundRole());
}

void Label::changeEvent(QEvent* event) {
    // A font given from outside is the one the label draws with at full
    // width; the narrower copies are the label's own.
    if (event->type() == QEvent::FontChange && !m_fitting) {
        m_fullWidth = font();
        Fit();
    }
    QLabel::changeEvent(event);
}

void Label::showEvent(QShowEvent* event) {
    if (m_fitWhenShown) Fit();
    QLabel::showEvent(event);
}

void Label::Fit() {
    if (m_fitting) return;
    // Hidden by hide(), not merely not shown yet with its window.
    m_fitWhenShown = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (m_fitWhenShown) return;
    m_fitting = true;
    if (font() != m_fullWidth) setFont(m_fullWidth);
    // A label that could take the width its text asks for holds the text
    // at full width without measuring it again.
    bool fits = false;
    if (m_maxWidth >= 0) {
        const QSize hint = sizeHint();
        fits = hint.width() <= m_maxWidth;
        resize(std::min(hint.width(), m_maxWidth), hint.height());
    }
    const QString inked = InkedPart(text());
    const int room = contentsRect().width() - 2 * margin();
    int needed = fits ? 0 : QFontMetrics(m_fullWidth).horizontalAdvance(inked);
    if (needed > room && room > 0) {
        // Stretch is in whole percent; start from the ratio and step down
        // until hinting and rounding leave the text inside.
        int stretch = std::clamp(static_cast<int>(std::floor(100.0 * room / needed)), 1, 99);
        QFont narrower = m_fullWidth;
        for (;;) {
            narrower.setStretch(stretch);
            needed = QFontMetrics(narrower).horizontalAdvance(inked);
            if (needed <= room || stretch == 1) break;
            --stretch;
        }
        setFont(narrower);
    }
    // A label of a given size that has never had text has nothing to fit
    // yet: its font is loaded when the first text comes, not for the
    // table's first picture (the result line's large font is used nowhere
    // else).
    if (m_measured || !inked.isEmpty() || m_maxWidth >= 0) {
        m_measured = true;
        FitHeight(inked);
    }
    m_fitting = false;
}

// Fonts differ in where they draw a line's characters: Noto CJK puts them
// lower in a taller line than the IPA fonts, and a label sized for one cuts
// the other's off at the bottom. The ink of the text, and of a full-height
// ideograph so that every text of the label stands at one height, is kept
// inside the label: the label grows downwards as far as the characters
// reach below it, so that its line stays level with its neighbours', and
// where they reach above the line (a bold italic face) they are drawn that
// much lower.
void Label::FitHeight(const QString& inked) {
    // A height given from outside is the one the label is placed with; a
    // taller one of its own (for a font with a taller line) is the label's.
    if (height() != m_ownHeight) m_height = height();
    const int given = m_maxWidth >= 0 ? sizeHint().height() : m_height;
    if (given <= 0) return;
    const QFontMetrics metrics(font());
    const QRect ink = metrics.tightBoundingRect(inked + QStringLiteral("国"));
    const int lineTop = contentsRect().top();
    const int top = lineTop + metrics.ascent() + ink.top();
    const int bottom = lineTop + metrics.ascent() + ink.bottom();
    const int shift = std::max(0, -top);
    if (shift != m_inkShift) {
        m_inkShift = shift;
        update();
    }
    const int wanted = std::max(given, bottom + shift + 1);
    m_ownHeight = wanted;
    if (height() != wanted) resize(width(), wanted);
}

Label* PlaceLabel(QWidget* parent, const QString& name, const QRect& geometry, const QFont& font,
                  const QString& text) {
    auto* label = Place<Label>(parent, name, geometry, font);
    label->SetText(text);
    return label;
}

void SetTextColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    control->setPalette(palette);
}

namespace {
class RowsWhole : public QStyledItemDelegate {
  public:
    RowsWhole(QListWidget* list, int rows)
        : QStyledItemDelegate(list), m_list(list), m_rows(rows) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int room = (m_list->height() - 2 * m_list->frameWidth()) / m_rows;
        if (room > 0 && size.height() > room) size.setHeight(room);
        return size;
    }

  private:
    QListWidget* m_list;
    int m_rows;
};
}  // namespace

void ShowRowsWhole(QListWidget* list, int rows) {
    list->setItemDelegate(new RowsWhole(list, rows));
}

namespace {
int RoomToTheRight(const Label* label, int maxWidth) {
    if (maxWidth >= 0) return maxWidth;
    const QWidget* parent = label->parentWidget();
    return parent ? parent->width() - label->x() : QWIDGETSIZE_MAX;
}
}  // namespace

Label* PlaceFittedLabel(QWidget* parent, const QString& name, const QRect& geometry,
                        const QFont& font, const QString& text, int maxWidth) {
    auto* label = Place<Label>(parent, name, geometry, font);
    label->SizeToText(RoomToTheRight(label, maxWidth), text);
    return label;
}

namespace {
class UnminimiseAtOnce : public QObject {
  public:
    explicit UnminimiseAtOnce(QWidget* window) : QObject(window) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::WindowStateChange &&
            (window->windowState() & Qt::WindowMinimized)) {
            // Once the window system has finished minimising it.
            QTimer::singleShot(0, window, [window] {
                if (!(window->windowState() & Qt::WindowMinimized)) return;
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                window->activateWindow();
            });
        }
        return false;
    }
};
}  // namespace

void KeepFromMinimising(QWidget* window) {
    new UnminimiseAtOnce(window);
}

MessageBox::MessageBox(Icon icon, const QString& title, const QString& text,
                       StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent) {
    setTextFormat(Qt::PlainText);
    // Qt sizes a message box to its text; a short text leaves a title bar
    // too narrow for the title and three buttons, and the window manager
    // cuts the title. Title bars draw in a bold face about the size of the
    // program's own; the allowance covers the icon, the buttons and their
    // margins, about ten text heights.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    const int wanted = metrics.horizontalAdvance(windowTitle()) + 10 * metrics.height();
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // はい answers a question by Enter and いいえ by Esc on every desktop:
    // some (GNOME, the gtk3 theme) put いいえ first, and the first button
    // would otherwise take the focus and Enter with it.
    if (buttons.testFlag(Yes)) setDefaultButton(Yes);
    if (buttons.testFlag(No)) setEscapeButton(No);
    KeepFromMinimising(this);
    // Placed by the program before it has a window of its own, the box is
    // placed by its frame from then on, as the game's windows are (placed
    // by Qt, it would be placed by the window inside the frame). showEvent
    // puts it where it belongs.
}

void MessageBox::setVisible(bool visible) {
    if (visible && !isVisible()) {
        // Qt sizes a message box to its text only as it shows it, once it
        // has a window of its own; placed from then on, it would be placed
        // by the window inside the frame. Sized now as Qt will size it (a
        // text wider than half the screen, or 500 pixels, is wrapped), it is
        // placed by its frame; if Qt sizes it otherwise, it is set right
        // once it is framed.
        ensurePolished();
        layout()->activate();
        QSize size = layout()->totalMinimumSize();
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
        const int wrapFrom = std::min(screen.width() / 2, 500);
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label && size.width() > wrapFrom) {
            label->setWordWrap(true);
            layout()->activate();
            size.setWidth(std::max(wrapFrom, layout()->totalMinimumSize().width()));
            size.setHeight(layout()->hasHeightForWidth()
                               ? layout()->totalHeightForWidth(size.width())
                               : layout()->totalMinimumSize().height());
        }
        resize(size);
        CentreOver(this, parentWidget());
    }
    QMessageBox::setVisible(visible);
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                 const QString& text) {
    MessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace koroda::controls
