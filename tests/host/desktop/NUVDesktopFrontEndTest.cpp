// NUVDesktopFrontEndTest.cpp
// The DLName file dialog in desktop windows, driven with mouse clicks and keys: a File Selection
// gives the host the paths the console gives, a column title sorts, the context menu's Rename
// renames the file on disk, a blocking box is answered with a click, and closing a window is the
// toolkit's window close, a slow folder's listing shows its progress and is cancelled with its
// Cancel or Escape. Each window's picture is saved in the build tree.
#include <cstdlib>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QAbstractItemModel>

#include "../../module/NUVFmuDLNameDialogBoxTestFixture.h"
#include "NUVApplicationFrame.h"
#include "NUVDesktopFrontEnd.h"
#include "NUVDlgStdFile.h"
#include "NUVFaultSeam.h"
#include "NUVFmuDLNameSearch.h"
#include "NUVFmuServices.h"

namespace {

// One application for the process, on the offscreen platform unless a display was chosen.
QApplication* Application() {
  static QApplication* application = [] {
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "NUVDesktopFrontEndTest";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return application;
}

class DesktopFileDialog : public FileDialogTest {
protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    Application();
    DefineDLName("PROJ");
    FileIn("PROJ", "b.txt", "bb");
    FileIn("PROJ", "a.txt", "aaaa");
    FileIn("PROJ", "c.txt", "c");
    NUVFmuServices::SetFmuCurrentDirectory("PROJ", "NUVFmuDLNameDocEnv");
  }
  void TearDown() override {
    desktop_.reset();
    FileDialogTest::TearDown();
  }

  // Opens the file dialog and lets the desktop show it and list the folder.
  void OpenOnDesktop() {
    Open(0, nullptr, false);
    desktop_ = std::make_unique<NUVDesktopFrontEnd>();
    desktop_->Act(dialog_, [this] { dialog_->SetVisibility(2); });
    Settle();
  }
  // Lets the event loop run the idle notifications and repaint.
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  QTreeView* ListView() const { return qobject_cast<QTreeView*>(desktop_->MirrorOf(List())); }
  QWidget* Window(const NUVDialog* window) const { return desktop_->MirrorOf(window); }
  QPushButton* Button(const NUVDialog* window, QDialogButtonBox::StandardButton which) const {
    auto* box = Window(window)->findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
  }
  // A click in the middle of row's cell of column.
  void ClickRow(int row, int column = 0) {
    QTreeView* view = ListView();
    QRect cell = view->visualRect(view->model()->index(row, column));
    ASSERT_TRUE(cell.isValid()) << "row " << row << " is not on screen";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    Settle();
  }
  // A right click on row: the press, then the context-menu request the window system sends with it.
  void RightClickRow(int row) {
    QTreeView* view = ListView();
    QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &request);
    Settle();
  }
  // Saves the window's picture in the build tree (and in $NUV_SCREENSHOT_DIR when set, where the
  // README's pictures are made) and checks it shows the window: its size, and more than one colour.
  void CheckScreenshot(const NUVDlgDialog* window, const std::string& name) {
    ASSERT_NE(Window(window), nullptr);
    CheckPicture(Window(window), name);
  }
  static void CheckPicture(QWidget* picture, const std::string& name) {
    std::vector<std::string> folders = {std::string(NUV_BIN_DIR) + "/../screenshots"};
    if (const char* docs = std::getenv("NUV_SCREENSHOT_DIR"); docs && *docs) folders.push_back(docs);
    for (const std::string& folder : folders) {
      std::system(("mkdir -p '" + folder + "'").c_str());
      const std::string path = folder + "/" + name + ".png";
      ASSERT_TRUE(picture->grab().toImage().save(QString::fromStdString(path), "PNG")) << path;
      QImage image(QString::fromStdString(path));
      EXPECT_EQ(image.size(), picture->size()) << path;
      QSet<QRgb> colours;
      for (int y = 0; y < image.height() && colours.size() < 2; y += 7)
        for (int x = 0; x < image.width() && colours.size() < 2; x += 7) colours.insert(image.pixel(x, y));
      EXPECT_GE(colours.size(), 2) << path << " shows one colour only";
    }
  }

  std::unique_ptr<NUVDesktopFrontEnd> desktop_;
};

TEST_F(DesktopFileDialog, AFileChosenWithClicksGivesTheHostTheConsolesPaths) {
  OpenOnDesktop();
  ASSERT_NE(ListView(), nullptr);
  ASSERT_TRUE(Window(dialog_)->isVisible());
  EXPECT_EQ(ListView()->model()->rowCount(), 3);
  CheckScreenshot(dialog_, "file-dialog");

  ClickRow(RowOf("b.txt"));
  auto* editor = qobject_cast<QLineEdit*>(desktop_->MirrorOf(FileName()));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text().toStdString(), "b") << "the clicked name shows in the file-name editor";
  QTest::mouseClick(Button(dialog_, QDialogButtonBox::Ok), Qt::LeftButton);
  Settle();
  EXPECT_EQ(hostOK_, 1);
  const std::string desktopPath = SelectedPath();
  EXPECT_EQ(desktopPath, "dlname://PROJ/b.txt");

  // The same choice through the console.
  nuvtest::ProcessResult console = nuvtest::RunNuvhost({"open", "--from", "PROJ", "--select", "b.txt"});
  EXPECT_EQ(console.status, 0) << console.err;
  EXPECT_NE(console.out.find("logical path:   " + desktopPath + "\n"), std::string::npos) << console.out;
  EXPECT_NE(console.out.find("document id:    " + InHome("dl/PROJ/b.txt") + " (type txt)"), std::string::npos)
      << console.out;
}

TEST_F(DesktopFileDialog, AClickOnAColumnTitleSortsTheList) {
  OpenOnDesktop();
  QTreeView* view = ListView();
  ASSERT_NE(view, nullptr);
  auto names = [view] {
    std::vector<std::string> shown;
    for (int r = 0; r < view->model()->rowCount(); ++r) shown.push_back(view->model()->index(r, 0).data().toString().toStdString());
    return shown;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  QHeaderView* header = view->header();
  auto clickTitle = [header](int column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    Settle();
  };
  clickTitle(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"c.txt", "b.txt", "a.txt"})) << "a second sort by name turns the order";
  EXPECT_EQ(names(), Column(0)) << "the view shows the toolkit's rows";
  clickTitle(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(DesktopFileDialog, TheContextMenusRenameRenamesTheFileOnDisk) {
  OpenOnDesktop();
  RightClickRow(RowOf("b.txt"));
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "no context menu shows";
  QAction* rename = nullptr;
  for (QAction* action : menu->actions())
    if (action->text().contains("Rename")) rename = action;
  ASSERT_NE(rename, nullptr);
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(rename).center());
  Settle();
  auto* renameDialog = List()->FindAs<NUVDlgDialog>("ConfirmFileRename");
  ASSERT_NE(renameDialog, nullptr);
  ASSERT_TRUE(Window(renameDialog)->isVisible());
  CheckScreenshot(renameDialog, "rename-dialog");
  auto* edit = Window(renameDialog)->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), "b.txt");
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, "renamed.txt");
  QTest::mouseClick(Button(renameDialog, QDialogButtonBox::Ok), Qt::LeftButton);
  Settle();
  EXPECT_TRUE(nuvtest::Exists(InHome("dl/PROJ/renamed.txt")));
  EXPECT_FALSE(nuvtest::Exists(InHome("dl/PROJ/b.txt")));
}

TEST_F(DesktopFileDialog, ABlockingBoxIsAnsweredWithAClick) {
  const std::string folder = DefineDLName("GONE");
  std::system(("rm -rf '" + folder + "'").c_str());
  NUVFmuServices::SetFmuCurrentDirectory("GONE", "NUVFmuDLNameDocEnv");
  std::string title, text;
  QTimer person;  // looks at the screen until the box shows, then clicks its OK
  person.setInterval(10);
  QObject::connect(&person, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    person.stop();
    title = box->windowTitle().toStdString();
    text = box->text().toStdString();
    CheckPicture(box, "error-box");
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
  person.start();
  OpenOnDesktop();
  EXPECT_EQ(title, "DLName");
  EXPECT_NE(text.find("The folder defined by the alias is not found."), std::string::npos) << text;
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box went with the click";
  EXPECT_EQ(List()->GetLineCount(), 0);
}

TEST_F(DesktopFileDialog, ClosingTheWindowIsTheToolkitsWindowClose) {
  OpenOnDesktop();
  Window(dialog_)->close();
  Settle();
  EXPECT_EQ(hostCancel_, 1) << "the file dialog answers its window close with Cancel";
  EXPECT_EQ(hostOK_, 0);
}

TEST_F(DesktopFileDialog, TheSearchDialogListsWhatIsTypedAndGoesWithItsClose) {
  Application();
  desktop_ = std::make_unique<NUVDesktopFrontEnd>();
  NUVFmuDLNameSearch* search = nullptr;
  desktop_->Act(nullptr, [&search] {
    search = new NUVFmuDLNameSearch(nullptr, "Search", NUVFmuDLNameSearch::DLNamesAndFilesMode);
    search->SetSearchString("*");
    search->SetSearchPath("PROJ");
  });
  Settle();
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(Window(search)->isVisible());
  auto* pattern = qobject_cast<QLineEdit*>(desktop_->MirrorOf(search->Find("Edt")));
  ASSERT_NE(pattern, nullptr);
  pattern->setFocus();
  QTest::keyClick(pattern, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(pattern, "*.txt");
  QTest::mouseClick(qobject_cast<QPushButton*>(desktop_->MirrorOf(search->Find("Pb"))), Qt::LeftButton);
  Settle();
  auto* results = qobject_cast<QTreeView*>(desktop_->MirrorOf(search->Find("Ml")));
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->model()->rowCount(), 3) << "a.txt, b.txt and c.txt";
  CheckScreenshot(search, "search-dialog");

  QTest::mouseClick(Button(search, QDialogButtonBox::Close), Qt::LeftButton);
  Settle();
  EXPECT_EQ(search->GetVisibility(), NUVDialog::Hidden) << "the toolkit window took its close";
  EXPECT_FALSE(Window(search)->isVisible());
  search->RequestDelayedDestruction();
}

TEST_F(DesktopFileDialog, AFileTypedInTheStandardFileBoxIsTheToolkitsChoice) {
  const std::string folder = InHome("dl/PROJ");
  desktop_ = std::make_unique<NUVDesktopFrontEnd>();
  NUVDlgStdFile* box = nullptr;
  int chosen = 0;
  desktop_->Act(nullptr, [&] {
    box = new NUVDlgStdFile(host_, "FileBox");
    NUVUnicodeString labels[] = {"Text"}, patterns[] = {"*.txt"};
    box->SetFilterStrings(labels, patterns, 1);
    box->SetDirectory(folder.c_str());
    host_->AddAnalyseNotificationCB(box, box->GetDiaOKNotification(),
                                    [&chosen](NUVCommand*, NUVNotification*, void*) { ++chosen; });
    box->SetVisibility(NUVDialog::Shown);
  });
  Settle();
  auto* dialog = qobject_cast<QFileDialog*>(Window(box));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(dialog->directory().absolutePath().toStdString(), folder);
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  QTest::keyClicks(name, "c.txt");
  QTest::keyClick(name, Qt::Key_Return);
  Settle();
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(box->GetSelection().ConvertToChar(), folder + "/c.txt");
}

TEST_F(DesktopFileDialog, TheBusyCursorShowsUntilTheEventThatAskedForItEnds) {
  desktop_ = std::make_unique<NUVDesktopFrontEnd>();
  bool busyDuring = false;
  desktop_->Act(nullptr, [&busyDuring] {
    NUVEventScope event;  // as an idle notification listing a folder
    NUVApplicationFrame::SetBusyCursor(1);
    busyDuring = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
  });
  EXPECT_TRUE(busyDuring);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DesktopFileDialog, AHundredThousandRowsReachTheViewInOneInsertion) {
  constexpr int kRows = 100000;
  desktop_ = std::make_unique<NUVDesktopFrontEnd>();
  NUVDlgMultiList* list = nullptr;
  desktop_->Act(nullptr, [&list, this] {
    auto* window = new NUVDlgDialog(host_, "Big");
    list = new NUVDlgMultiList(window, "List");
    list->SetColumnTitles({"Name", "Size"});
    window->SetVisibility(NUVDialog::Shown);
  });
  auto* view = qobject_cast<QTreeView*>(desktop_->MirrorOf(list));
  ASSERT_NE(view, nullptr);
  int insertions = 0;
  QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, [&insertions] { ++insertions; });
  desktop_->Act(list, [list] {
    for (int r = 0; r < kRows; ++r) {
      list->SetColumnItem(0, NUVUnicodeString::FromUtf8("f" + std::to_string(r)), -1, NUVDlgMultiList::Append);
      list->SetColumnItem(1, "1 Kb", -1, NUVDlgMultiList::Append);
    }
  });
  Settle();
  EXPECT_EQ(insertions, 1);
  ASSERT_EQ(view->model()->rowCount(), kRows);
  EXPECT_EQ(view->model()->index(kRows - 1, 0).data().toString().toStdString(), "f99999");
  desktop_->Act(list, [list] { list->ClearLine(5); });
  EXPECT_EQ(view->model()->rowCount(), kRows - 1);
  EXPECT_EQ(view->model()->index(5, 0).data().toString().toStdString(), "f6");
}

struct DesktopOptionCase {
  std::vector<std::string> args;
  std::string error;  // the one line on stderr
};
void PrintTo(const DesktopOptionCase& c, std::ostream* os) { *os << c.args[0] << " " << c.args[1]; }

class DesktopOption : public NUVWorkspaceTest, public ::testing::WithParamInterface<DesktopOptionCase> {};

TEST_P(DesktopOption, WithoutADisplayWindowsCannotBeAskedForAndSayWhy) {
  const DesktopOptionCase& c = GetParam();
  nuvtest::ProcessResult r = nuvtest::RunNuvhost(c.args, "", {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, c.error + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopOption,
    ::testing::Values(
        DesktopOptionCase{{"--gui", "open"},
                          "nuvhost: --gui: no display to show windows on (DISPLAY and WAYLAND_DISPLAY are not set)"},
        DesktopOptionCase{{"--gui", "--console", "open"},
                          "nuvhost: give only one of --gui and --console (see nuvhost --help)"}));

// How the person cancels the listing of a slow folder.
struct CancelCase {
  const char* name;
  bool escape;  // Escape in the window, else a click on Cancel
};

class DesktopSlowFolder : public DesktopFileDialog, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(DesktopSlowFolder, TheListingShowsItsProgressAndCancelShowsTheUnreadableFolder) {
  const std::string folder = DefineDLName("SLOW");
  for (int i = 0; i < 5000; ++i) FileIn("SLOW", "f" + std::to_string(i) + ".txt");
  OpenOnDesktop();
  NUVFaultSetDelay(std::chrono::milliseconds(2));
  std::vector<std::string> labels;  // the progress as the person saw it
  std::chrono::steady_clock::time_point cancelled;
  std::chrono::steady_clock::duration untilBox{};
  std::string boxText;
  QTimer person;  // looks at the screen: reads the progress, cancels once it grew, answers the box
  person.setInterval(10);
  QObject::connect(&person, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
      const std::string label = progress->labelText().toStdString();
      if (labels.empty() || labels.back() != label) labels.push_back(label);
      if (labels.size() < 3 || cancelled != std::chrono::steady_clock::time_point()) return;
      cancelled = std::chrono::steady_clock::now();
      if (GetParam().escape) QTest::keyClick(progress, Qt::Key_Escape);
      else QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      untilBox = std::chrono::steady_clock::now() - cancelled;
      boxText = box->text().toStdString();
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }
  });
  person.start();
  desktop_->Act(dialog_, [this] { dialog_->SetDirectory("SLOW"); });
  Settle();
  person.stop();
  ASSERT_GE(labels.size(), 3u) << "the progress shows and changes while the folder is read";
  EXPECT_EQ(labels.front().rfind(folder + "\n", 0), 0u) << labels.front();
  EXPECT_NE(labels.back().find(" entries read"), std::string::npos) << labels.back();
  EXPECT_NE(boxText.find("The folder defined by the alias is not found."), std::string::npos) << boxText;
  EXPECT_LT(untilBox, std::chrono::milliseconds(200)) << "Cancel ends the listing at once";
  EXPECT_EQ(List()->GetLineCount(), 0);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  NUVFaultSetDelay(std::chrono::microseconds(0));
  desktop_->Act(dialog_, [this] { dialog_->SetDirectory("SLOW"); });
  Settle();
  EXPECT_EQ(List()->GetLineCount(), 5000) << "listed again, every file shows";
  EXPECT_EQ(ListView()->model()->rowCount(), 5000);
}

INSTANTIATE_TEST_SUITE_P(Ways, DesktopSlowFolder,
                         ::testing::Values(CancelCase{"Cancel", false}, CancelCase{"Escape", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
