#include "SEISEKI.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

#include "CentreOnScreen.h"
#include "Controls.h"
#include "Fonts.h"
#include "NumText.h"

namespace koroda {
namespace {

// A cell that sorts by its number, not by its text; a cell with nothing to
// show sorts below every number.
class NumberItem : public QTableWidgetItem {
  public:
    explicit NumberItem(std::optional<double> value, int decimals = 0) {
        setData(Qt::UserRole, value ? *value : -std::numeric_limits<double>::infinity());
        setText(value ? QString::number(*value, 'f', decimals) : QStringLiteral("－"));
        setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    bool operator<(const QTableWidgetItem& other) const override {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

std::optional<double> Whole(std::int64_t v) {
    return static_cast<double>(v);
}
std::optional<double> Whole(const std::optional<std::int64_t>& v) {
    if (!v) return std::nullopt;
    return static_cast<double>(*v);
}

struct Column {
    const char* head;
    // What the column counts, for the head's tool tip.
    const char* meaning;
    // The number shown, or nothing.
    std::optional<double> (*value)(const NameStatistics&);
    int decimals;
};

const Column kColumns[] = {
    {"ゲーム数", "最初の回戦を終えたゲームの数",
     [](const NameStatistics& n) { return Whole(n.games); }, 0},
    {"回戦数", "終わりまで遊んだ回戦の数", [](const NameStatistics& n) { return Whole(n.rounds); },
     0},
    {"勝った\n回戦", "勝ち点がいちばん多かった（勝った）回戦の数",
     [](const NameStatistics& n) { return Whole(n.roundsWon); }, 0},
    {"手番数", "終わりまで遊んだ手番の数", [](const NameStatistics& n) { return Whole(n.turns); },
     0},
    {"取った\n回数", "点を取って終えた手番の数",
     [](const NameStatistics& n) { return Whole(n.banks); }, 0},
    {"ポカ", "ポカで終えた手番の数", [](const NameStatistics& n) { return Whole(n.pokas); }, 0},
    {"ワンポカ", "ワンポカ（－1000点）で終えた手番の数",
     [](const NameStatistics& n) { return Whole(n.onePokas); }, 0},
    {"いかさま\n発覚", "いかさまが見つかって持ち点を失った数",
     [](const NameStatistics& n) { return Whole(n.cheatPenalties); }, 0},
    {"平均点\n（取った\n手番）", "取った点の合計を取った回数で割った点",
     [](const NameStatistics& n) { return n.PointsPerBank(); }, 1},
    {"平均点\n（全\n手番）", "手番ごとの持ち点の増減の合計を手番数で割った点",
     [](const NameStatistics& n) { return n.PointsPerTurn(); }, 1},
    {"最高の\n手番", "一度の手番で取ったいちばん多い点",
     [](const NameStatistics& n) { return Whole(n.bestTurn); }, 0},
    {"最高の\n回戦", "回戦を終えたときのいちばん多い持ち点",
     [](const NameStatistics& n) { return Whole(n.bestRound); }, 0},
    {"勝ち点\n合計", "すべての回戦の勝ち点の合計",
     [](const NameStatistics& n) { return Whole(n.settlementPoints); }, 0},
};

// A name in lines of at most forty characters, so that a long name is shown
// whole in its tool tip without running off the screen sideways.
QString ToolTipOf(const QString& name) {
    constexpr int kLine = 40;
    const QList<uint> characters = name.toUcs4();
    if (characters.size() <= kLine) return name;
    QStringList lines;
    for (qsizetype at = 0; at < characters.size(); at += kLine) {
        QString line;
        for (qsizetype k = at; k < std::min<qsizetype>(at + kLine, characters.size()); ++k) {
            line += QString::fromUcs4(reinterpret_cast<const char32_t*>(&characters[k]), 1);
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void SEISEKI::Open(const StatisticsTable& table, Reset reset, QWidget* parent) {
    SEISEKI window(table, std::move(reset), parent);
    window.exec();
}

QStringList SEISEKI::ColumnHeads() {
    QStringList heads{QStringLiteral("名前")};
    for (const Column& c : kColumns) heads << QString::fromUtf8(c.head);
    return heads;
}

SEISEKI::SEISEKI(const StatisticsTable& table, Reset reset, QWidget* parent)
    : QDialog(parent), m_table(table), m_reset(std::move(reset)) {
    setObjectName(QStringLiteral("SEISEKI"));
    setWindowTitle(QStringLiteral("成績"));
    setFont(UiFont(kPGothic, 11.25));
    controls::KeepFromMinimising(this);

    m_grdSEISEKI = new QTableWidget(this);
    m_grdSEISEKI->setObjectName(QStringLiteral("grdSEISEKI"));
    m_grdSEISEKI->setAccessibleName(QStringLiteral("名前ごとの成績"));
    m_grdSEISEKI->setColumnCount(static_cast<int>(ColumnHeads().size()));
    m_grdSEISEKI->setHorizontalHeaderLabels(ColumnHeads());
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        const QString meaning = QString::fromUtf8(kColumns[c].meaning);
        QTableWidgetItem* head = m_grdSEISEKI->horizontalHeaderItem(static_cast<int>(c) + 1);
        head->setToolTip(meaning);
        head->setData(Qt::AccessibleDescriptionRole, meaning);
        // A figure is looked at from the most first.
        head->setData(Qt::InitialSortOrderRole, Qt::DescendingOrder);
    }
    QHeaderView* heads = m_grdSEISEKI->horizontalHeader();
    // The heads are short lines in a smaller face, so that every column of
    // figures fits a small screen side by side.
    heads->setFont(UiFont(kPGothic, 9));
    m_grdSEISEKI->verticalHeader()->hide();
    m_grdSEISEKI->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdSEISEKI->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdSEISEKI->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdSEISEKI->setTextElideMode(Qt::ElideRight);
    m_grdSEISEKI->setWordWrap(false);
    heads->setSectionsClickable(true);

    m_lblNONE = new QLabel(QStringLiteral("まだ成績はありません。"), this);
    m_lblNONE->setObjectName(QStringLiteral("lblNONE"));
    m_lblORDER = new QLabel(this);
    m_lblORDER->setObjectName(QStringLiteral("lblORDER"));

    m_cmdRESET = new QPushButton(QStringLiteral("リセット(&R)"), this);
    m_cmdRESET->setObjectName(QStringLiteral("cmdRESET"));
    m_cmdRESET->setAccessibleName(QStringLiteral("成績をリセット"));
    m_cmdRESET->setAutoDefault(false);
    connect(m_cmdRESET, &QPushButton::clicked, this, &SEISEKI::ResetClicked);
    m_cmdCLOSE = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    m_cmdCLOSE->setObjectName(QStringLiteral("cmdCLOSE"));
    m_cmdCLOSE->setDefault(true);
    connect(m_cmdCLOSE, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdRESET);
    buttons->addStretch();
    buttons->addWidget(m_cmdCLOSE);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grdSEISEKI);
    layout->addWidget(m_lblNONE);
    layout->addWidget(m_lblORDER);
    layout->addLayout(buttons);

    Fill();
    m_grdSEISEKI->setSortingEnabled(true);
    // The order is told in words below the table: the arrow Qt draws in a
    // head takes room that each column of a small screen needs for its
    // figures.
    heads->setSortIndicatorShown(false);
    connect(heads, &QHeaderView::sortIndicatorChanged, this, &SEISEKI::ShowOrder);
    m_grdSEISEKI->sortByColumn(0, Qt::AscendingOrder);
    ShowOrder(0, Qt::AscendingOrder);
    FitToScreen();
    CentreInFreeArea(this);
    m_cmdCLOSE->setFocus();
}

// Every column as wide as its figures, the names no wider than ten
// characters (a longer one is cut short, whole in its tool tip), and as many
// rows as fit a small screen below them, up to eight; more scroll down.
void SEISEKI::FitToScreen() {
    constexpr int kRowsShown = 8;
    QTableWidget* grid = m_grdSEISEKI;
    grid->resizeColumnsToContents();
    grid->resizeRowsToContents();
    const int nameWidth = grid->fontMetrics().horizontalAdvance(QStringLiteral("名")) * 10 +
                          2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 8;
    if (grid->columnWidth(0) > nameWidth) grid->setColumnWidth(0, nameWidth);

    const int rows = grid->rowCount();
    const int rowHeight =
        rows > 0 ? grid->rowHeight(0) : grid->verticalHeader()->defaultSectionSize();
    const bool scrolls = rows > kRowsShown;
    const int width = grid->horizontalHeader()->length() + 2 * grid->frameWidth() +
                      (scrolls ? grid->verticalScrollBar()->sizeHint().width() : 0);
    const int height = grid->horizontalHeader()->sizeHint().height() + 2 * grid->frameWidth() +
                       rowHeight * std::clamp(rows, 3, kRowsShown);
    grid->setMinimumSize(width, height);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Within the screen's free area, frame included; the frame of the table
    // stands in for this window's, not known before it is shown.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    QSize room = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    if (const QWidget* table = parentWidget() ? parentWidget()->window() : nullptr;
        table && table->isVisible()) {
        room -= table->frameGeometry().size() - table->size();
    }
    const QSize wanted = sizeHint();
    if (wanted.width() > room.width() || wanted.height() > room.height()) {
        grid->setMinimumSize(std::min(width, room.width() - (wanted.width() - width)),
                             std::min(height, room.height() - (wanted.height() - height)));
    }
    resize(sizeHint().boundedTo(room));
}

void SEISEKI::ShowOrder(int column, Qt::SortOrder order) {
    if (column < 0 || column >= m_grdSEISEKI->columnCount()) return;
    QString head = m_grdSEISEKI->horizontalHeaderItem(column)->text();
    head.remove(QLatin1Char('\n'));
    const QString how = column == 0 ? (order == Qt::AscendingOrder ? QStringLiteral("の順")
                                                                   : QStringLiteral("の逆順"))
                                    : (order == Qt::DescendingOrder ? QStringLiteral("の多い順")
                                                                    : QStringLiteral("の少ない順"));
    m_lblORDER->setText(QStringLiteral("並び：") + head + how +
                        QStringLiteral("（見出しを押すと並べ替えます）"));
}

void SEISEKI::Fill() {
    const bool sorting = m_grdSEISEKI->isSortingEnabled();
    m_grdSEISEKI->setSortingEnabled(false);
    m_grdSEISEKI->setRowCount(static_cast<int>(m_table.size()));
    int row = 0;
    for (const auto& [name, n] : m_table) {
        const QString shown = QString::fromStdString(name);
        auto* nameCell = new QTableWidgetItem(shown);
        nameCell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        nameCell->setToolTip(ToolTipOf(shown));
        m_grdSEISEKI->setItem(row, 0, nameCell);
        int column = 1;
        for (const Column& c : kColumns) {
            m_grdSEISEKI->setItem(row, column++, new NumberItem(c.value(n), c.decimals));
        }
        ++row;
    }
    m_grdSEISEKI->setSortingEnabled(sorting);
    m_lblNONE->setVisible(m_table.empty());
    m_cmdRESET->setEnabled(!m_table.empty() && !m_resetting);
}

void SEISEKI::Refresh() {
    Fill();
}

void SEISEKI::ResetClicked() {
    // Over the table, as every message box of the game; the table is this
    // window's parent.
    controls::MessageBox ask(
        QMessageBox::Question, QStringLiteral("成績のリセット"),
        QStringLiteral("すべての名前の成績を消します。\n元には戻せません。よろしいですか？"),
        QMessageBox::Yes | QMessageBox::No, parentWidget() ? parentWidget()->window() : this);
    if (ask.exec() != QMessageBox::Yes) return;
    if (!m_reset) return ResetDone();
    // Not twice while it waits.
    m_resetting = true;
    m_cmdRESET->setEnabled(false);
    m_reset([window = QPointer<SEISEKI>(this)] {
        if (window) window->ResetDone();
    });
}

void SEISEKI::ResetDone() {
    m_resetting = false;
    Fill();
    m_cmdCLOSE->setFocus();
}

}  // namespace koroda
