#include "gui/mainwindow/formmain.h"

#include "core/settings/propertiessettings.h"
#include "core/settings/techniciansetting.h"
#include "gui/language/translations.h"
#include "gui/mainwindow/applicationtitle.h"
#include "gui/mainwindow/commandrunner.h"
#include "gui/mainwindow/currentrowselection.h"
#include "gui/mainwindow/devicesortfilter.h"
#include "gui/mainwindow/devicetablemodel.h"
#include "gui/mainwindow/errorbox.h"
#include "gui/mainwindow/gridcolumns.h"
#include "gui/site/replacedialog.h"
#include "gui/site/sitepapers.h"
#include "gui/widgets/mnemonics.h"
#include "ui_formmain.h"

#include "core/branding/namedtexts.h"
#include "core/devices/devicetypes.h"
#include "core/locator/locatorthread.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

// The icons live in the static GUI library, whose resource initialiser no code refers to.
// Outside any namespace, as the resource's initialiser is declared in the global one.
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

constexpr int ClientWidth = 504;
constexpr int ClientHeight = 182;
constexpr int ToolBarHeight = 42;
constexpr QSize ToolButtonSize{39, 38};
constexpr int DefaultRowHeight = 16;
constexpr int WindowFontPixels = 11;
constexpr int FilterWidth = 150;
constexpr int ColumnWidths[] = {150, 160, 90, 100, 0};
constexpr int DesignColumnsWidth =
    std::accumulate(std::begin(ColumnWidths), std::end(ColumnWidths), 0);
// The site's Status and Note columns, shown only while a site is in use.
constexpr int SiteColumnWidth = 150;

int DesignColumnWidth(int column)
{
    switch (column) {
    case TDeviceTableModel::ColumnState:
    case TDeviceTableModel::ColumnNote:
        return SiteColumnWidth;
    case TDeviceTableModel::ColumnFiller:
        return 0;
    default:
        return ColumnWidths[column];
    }
}
// What the grid's borders take from the window's width besides the columns.
constexpr int GridBorderAllowance = 8;

} // namespace

TFormMain::TFormMain(TFormMainServices services, QWidget *parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::TFormMain>()), m_services(std::move(services))
{
    initIconResources();
    if (!m_services.CreateCommand)
        m_services.CreateCommand = [] { return new TLocatorThread(); };
    if (!m_services.OpenUrl)
        m_services.OpenUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    if (!m_services.RunProcess)
        m_services.RunProcess = RunHiddenAndWait;
    if (!m_services.ShowError)
        m_services.ShowError = [this](const QString &text) { ShowErrorBox(this, text); };
    m_title = m_services.Title.isEmpty() ? ApplicationTitle() : m_services.Title;

    m_ui->setupUi(this);
    m_commands = new TCommandRunner(m_services.CreateCommand, this);
    connect(m_commands, &TCommandRunner::BusyChanged, this, &TFormMain::BusyChanged);
    connect(m_commands, &TCommandRunner::CommandEnding, this, &TFormMain::CommandEnding);
    connect(m_commands, &TCommandRunner::CommandEnded, this, &TFormMain::CommandEnded);
    m_model = new TDeviceTableModel(m_devices, this);
    m_gridRows = new TDeviceSortFilter(m_model, this);
    m_ui->StringGrid->setModel(m_gridRows);
    // setModel made a plain selection model; setSelectionModel leaves it to be deleted.
    QItemSelectionModel *plainSelection = m_ui->StringGrid->selectionModel();
    m_ui->StringGrid->setSelectionModel(new TCurrentRowSelection(m_gridRows, m_ui->StringGrid));
    delete plainSelection;

    TDeviceActions::TContext context;
    context.Window = this;
    context.Services = &m_services;
    context.Commands = m_commands;
    context.Devices = &m_devices;
    context.Title = m_title;
    context.SelectedDevices = [this] { return SelectedDevices(); };
    context.SiteDevices = [this] { return m_site->Remembered().Site().Devices().values(); };
    context.MacFileName = [this] { return m_macFileName; };
    context.Rescan = [this] { ActionScanExecute(); };
    context.RecordEvents = [this](const TEventMaker &make) { m_site->RecordEvents(make); };
    m_deviceActions =
        new TDeviceActions({m_ui->ActionConfig, m_ui->ActionHome, m_ui->ActionAdmin,
                            m_ui->ActionUpdate, m_ui->ActionPrintMac, m_ui->ActionDropbear},
                           std::move(context), this);

    connect(m_ui->ActionScan, &QAction::triggered, this, [this] { ActionScanExecute(); });
    const std::pair<QAction *, void (TFormMain::*)()> handlers[] = {
        {m_ui->ActionOptions, &TFormMain::ActionOptionsExecute},
        {m_ui->ActionSaveList, &TFormMain::ActionSaveListExecute},
        {m_ui->MenuExit, &TFormMain::MenuExitClick},
        {m_ui->MenuAbout, &TFormMain::MenuAboutClick},
    };
    for (const auto &[action, handler] : handlers)
        connect(action, &QAction::triggered, this, handler);

    FormCreate();
}

TFormMain::~TFormMain() = default;

void TFormMain::FormCreate()
{
    if (m_services.Edition)
        SetEdition(*m_services.Edition);
    else
        InitBranding();
    const TEditionSettings &edition = Edition();

    setWindowTitle(m_title);
    // The layout's column widths are measured for a font of 11 pixels.
    QFont font = this->font();
    font.setPixelSize(WindowFontPixels);
    setFont(font);
    SetUpMenus();
    m_ui->ActionDropbear->setVisible(edition.DropbearEnabled);
    m_ui->ActionUpdate->setVisible(edition.UpdateEnabled);
    m_ui->ActionPrintMac->setVisible(edition.MacLabelEnabled);
    m_ui->ActionOptions->setVisible(edition.MacLabelEnabled);
    m_separatorN5->setVisible(edition.MacLabelEnabled);

    LoadSettings();
    SetUpGrid();
    SetUpSite();
    KeepMenuMnemonics(menuBar());
    KeepDialogMnemonics(this);
    ClearDevices();
    // Like any grid, it has a current row from the start: the blank one.
    m_ui->StringGrid->setCurrentIndex(m_gridRows->index(0, 0));

    // Columns grown for the font widen the window by as much, so that they fill it as designed.
    int columnsWidth = 0;
    for (int column = 0; column < TDeviceTableModel::ColumnFiller; ++column) {
        if (!m_ui->StringGrid->isColumnHidden(column))
            columnsWidth += m_ui->StringGrid->columnWidth(column);
    }
    resize(ClientWidth + columnsWidth - DesignColumnsWidth,
           ClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFormMain::SetUpMenus()
{
    m_separatorN4 = m_ui->MenuFile->insertSeparator(m_ui->ActionOptions);
    m_separatorN4->setObjectName(u"N4"_s);
    m_separatorN5 = m_ui->MenuFile->insertSeparator(m_ui->MenuExit);
    m_separatorN5->setObjectName(u"N5"_s);
    m_ui->MenuFile->insertSeparator(m_ui->ActionSaveList)->setObjectName(u"SeparatorSaveList"_s);

    m_gridPopupMenu = new QMenu(this);
    m_gridPopupMenu->setObjectName(u"GridPopupMenu"_s);
    m_gridPopupMenu->addActions(
        {m_ui->ActionConfig, m_ui->ActionHome, m_ui->ActionAdmin, m_ui->ActionUpdate});

    m_ui->ToolBar->setFixedHeight(ToolBarHeight);
    const std::pair<QAction *, QString> buttons[] = {
        {m_ui->ActionScan, u"ButtonScan"_s},      {m_ui->ActionConfig, u"ButtonConfig"_s},
        {m_ui->ActionHome, u"ButtonHome"_s},      {m_ui->ActionAdmin, u"ToolButton1"_s},
        {m_ui->ActionUpdate, u"ButtonUpdate"_s},  {m_ui->ActionPrintMac, u"ToolButton2"_s},
        {m_ui->ActionDropbear, u"ToolButton3"_s},
    };
    for (const auto &[action, name] : buttons) {
        if (QWidget *button = m_ui->ToolBar->widgetForAction(action)) {
            button->setObjectName(name);
            button->setFixedSize(ToolButtonSize);
        }
    }

    // The filter sits at the tool bar's right end.
    auto *spacer = new QWidget(m_ui->ToolBar);
    spacer->setObjectName(u"ToolBarSpacer"_s);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_ui->ToolBar->addWidget(spacer);
    m_filter = new QLineEdit(m_ui->ToolBar);
    m_filter->setObjectName(u"FilterEdit"_s);
    m_filter->setPlaceholderText(tr("Filter"));
    m_filter->setAccessibleName(tr("Filter"));
    m_filter->setToolTip(tr("Show only the devices whose name, type or addresses hold this text"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setFixedWidth(FilterWidth);
    m_ui->ToolBar->addWidget(m_filter);
    connect(m_filter, &QLineEdit::textChanged, m_gridRows,
            &TDeviceSortFilter::setFilterFixedString);
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, m_filter, [this] {
        m_filter->setFocus(Qt::ShortcutFocusReason);
        m_filter->selectAll();
    });

    m_scanSummary = new QLabel(statusBar());
    m_scanSummary->setObjectName(u"ScanSummary"_s);
    // A summary that names many adapters is cut short on screen; its tooltip holds it whole.
    m_scanSummary->setMinimumWidth(1);
    statusBar()->addWidget(m_scanSummary, 1);
}

void TFormMain::SetUpGrid()
{
    QTableView *grid = m_ui->StringGrid;
    m_model->SetTitles({TCoreText::Translated(NamedTexts::nom.toString()),
                        TCoreText::Translated(NamedTexts::type.toString()),
                        TCoreText::Translated(NamedTexts::ip_address.toString()),
                        TCoreText::Translated(NamedTexts::mac_address.toString()), tr("Status"),
                        tr("Note"), QString()});

    // Fixed row heights keep a grid of thousands of devices cheap to lay out.
    QHeaderView *rows = grid->verticalHeader();
    const int rowHeight = std::max(DefaultRowHeight, grid->fontMetrics().height() + 2);
    rows->setMinimumSectionSize(rowHeight);
    rows->setDefaultSectionSize(rowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    QHeaderView *titles = grid->horizontalHeader();
    titles->setMinimumSectionSize(0);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The design widths fit the longest addresses in an 8-point font only.
    const qreal scale = ColumnScale(
        *grid, {{ColumnWidths[TDeviceTableModel::ColumnIP], u"255.255.255.255"_s},
                {ColumnWidths[TDeviceTableModel::ColumnMac], WidestMacText(grid->fontMetrics())}});
    for (int column = 0; column < TDeviceTableModel::ColumnCount; ++column)
        grid->setColumnWidth(column, qRound(DesignColumnWidth(column) * scale));

    // The filler column follows the window's width, the other columns' widths and the
    // horizontal scroll position.
    // A filler dragged by the user snaps back; setting it to its own width ends the round.
    connect(titles, &QHeaderView::sectionResized, this, &TFormMain::FitLastColumn);
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &TFormMain::FitLastColumn);

    // Rows come in in the order the devices answered, until a title is clicked; a third click
    // on it brings that order back.
    titles->setSortIndicator(-1, Qt::AscendingOrder);
    titles->setSortIndicatorClearable(true);
    grid->setSortingEnabled(true);

    // A filter that hides the current row leaves no current row: then no device is selected.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                StringGridSelectCell(std::max(0, current.column()),
                                     current.isValid() ? current.row() + 1 : 0);
            });
    connect(m_gridRows, &QAbstractItemModel::rowsInserted, this, &TFormMain::GridRowCountChanged);
    connect(m_gridRows, &QAbstractItemModel::rowsRemoved, this, &TFormMain::GridRowCountChanged);
    connect(m_gridRows, &QAbstractItemModel::modelReset, this, &TFormMain::GridRowCountChanged);

    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &pos) {
        const int row = grid->rowAt(pos.y());
        ShowGridPopup(row < 0 ? -1 : row + 1, grid->viewport()->mapToGlobal(pos));
    });
    titles->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(titles, &QWidget::customContextMenuRequested, this,
            [this, titles](const QPoint &pos) { ShowGridPopup(0, titles->mapToGlobal(pos)); });
}

void TFormMain::FitLastColumn()
{
    const QTableView *grid = m_ui->StringGrid;
    const int last = TDeviceTableModel::ColumnCount - 1;
    // The grid scrolls sideways by whole columns: the scroll position counts the columns
    // scrolled out to the left.
    const int leftColumn = std::clamp(grid->horizontalScrollBar()->value(), 0, last);
    int total = GridBorderAllowance;
    for (int column = leftColumn; column < last; ++column)
        total += grid->columnWidth(column);
    const int fill = width() >= total ? width() - total : 0;
    if (grid->columnWidth(last) != fill)
        m_ui->StringGrid->setColumnWidth(last, fill);
}

void TFormMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FitLastColumn();
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // Only File > Exit ends the program while a command runs.
    if (IsBusy() && !m_exiting) {
        event->ignore();
        return;
    }
    if (!m_site->MayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool TFormMain::IsBusy() const
{
    return m_commands->IsBusy();
}

void TFormMain::StringGridSelectCell(int /*column*/, int row)
{
    m_deviceActions->Select(row > 0 ? m_gridRows->DeviceRow(row - 1) : -1);
    if (!IsBusy())
        m_deviceActions->EnableActions(true);
}

bool TFormMain::StringGridContextPopup(int row)
{
    // A remembered device that did not answer has its menu too: it can be forgotten.
    if (row <= 0 || m_model->ShowsBlankRow())
        return true;
    QTableView *grid = m_ui->StringGrid;
    const int column = std::max(0, grid->currentIndex().column());
    grid->setCurrentIndex(m_gridRows->index(row - 1, column));
    return false;
}

void TFormMain::ShowGridPopup(int row, const QPoint &globalPos)
{
    if (!StringGridContextPopup(row))
        m_gridPopupMenu->popup(globalPos);
}

// After a change of the row count the current row stays on its device (the selection model
// moves it to a neighbour when its row goes); a grid left without a current row, as a filter
// leaves it, gets the first row. The select-cell handler runs even when the row did not move.
void TFormMain::GridRowCountChanged()
{
    QTableView *grid = m_ui->StringGrid;
    QModelIndex current = grid->currentIndex();
    if (!current.isValid() && m_gridRows->rowCount() > 0) {
        current = m_gridRows->index(0, 0);
        grid->setCurrentIndex(current);
    }
    StringGridSelectCell(std::max(0, current.column()), current.isValid() ? current.row() + 1 : 0);
}

void TFormMain::ClearDevices()
{
    m_model->ClearDevices();
}

void TFormMain::AnswersArrived(const TAnswerList &answers)
{
    m_model->AnswersArrived(answers);
}

QList<qsizetype> TFormMain::SelectedDevices() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_ui->StringGrid->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<qsizetype> devices;
    for (int row : rows) {
        const int device = m_gridRows->DeviceRow(row);
        if (device >= 0 && device < m_devices.size())
            devices.append(device);
    }
    return devices;
}

void TFormMain::LoadSettings()
{
    const TMacFileRead read = ReadMacFileSetting(m_title);
    m_macFileName = read.Path;
    if (read.Error)
        m_services.ShowError(*read.Error);
}

void TFormMain::SaveSettings()
{
    WriteMacFileSetting(m_title, m_macFileName);
}

void TFormMain::SetUpSite()
{
    TSiteController::TWindow window;
    window.Window = this;
    window.FileMenu = m_ui->MenuFile;
    window.ListsBefore = m_ui->ActionSaveList;
    window.SitesBefore = m_separatorN4;
    window.HelpMenu = m_ui->MenuHelp;
    window.GridPopup = m_gridPopupMenu;
    window.Grid = m_ui->StringGrid;
    window.Model = m_model;
    window.Rows = m_gridRows;
    window.Title = m_title;
    window.Services = &m_services;
    window.StartScan = [this] { return ActionScanExecute(); };
    window.IsBusy = [this] { return IsBusy(); };
    window.ColumnsChanged = [this] { FitLastColumn(); };
    m_site = new TSiteController(std::move(window));
    TSitePapers::TWindow papers;
    papers.Window = this;
    papers.FileMenu = m_ui->MenuFile;
    papers.ReportBefore = m_separatorN4;
    papers.Site = m_site;
    papers.Title = m_title;
    papers.ShowError = m_services.ShowError;
    m_papers = new TSitePapers(std::move(papers));
    // The dialog sends through the window's own command factory, so a window under test
    // replaces against the same fake devices it scans.
    m_site->SetReplaceWith(
        [this](const TSiteDevice &old, const QList<TInfo> &answering, const QString &sitePath) {
            TReplaceDialogServices services;
            services.CreateCommand = m_services.CreateCommand;
            services.ShowError = m_services.ShowError;
            services.Technician = ReadTechnicianSetting(m_title);
            TReplaceDialog dialog(old, answering, sitePath, std::move(services), this);
            dialog.exec();
            return dialog.Replaced();
        });
}

void TFormMain::BusyChanged(bool busy)
{
    m_deviceActions->EnableActions(!busy);
    m_ui->ActionSaveList->setEnabled(!busy);
    if (!busy)
        m_ui->ActionScan->setEnabled(true);
}
