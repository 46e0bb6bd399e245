// NUVDesktopFrontEndTest.cpp
// The DLName file dialog in desktop windows, driven with mouse clicks and keys: a File Selection
// gives the host the paths the console gives, a column title sorts, the context menu's Rename
// renames the file on disk, a blocking box is answered with a click, and closing a window is the
// toolkit's window close, a slow folder's listing shows its progress and is cancelled with its
// Cancel or Escape. Each window's picture is saved in the build tree.
#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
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
#include "../registry/NUVRegistryTestHelpers.h"
#include "NUVApplication.h"
#include "NUVApplicationFrame.h"
#include "NUVDesktopFrontEnd.h"
#include "NUVDlgStdFile.h"
#include "NUVFaultSeam.h"
#include "NUVFmuDLNameSearch.h"
#include "NUVDLNameRegistry.h"
#include "NUVFmuDLNameDocEnv.h"
#include "NUVFmuDLNameList.h"
#include "NUVFmuDLNameListWindow.h"
#include "NUVFmuDocEnvManager.h"
#include "NUVFmuFilePreviewFrame.h"
#include "NUVFmuPrivateServices.h"
#include "NUVIFmuDialogBox.h"
#include "NUVIFmuDocEnv.h"
#include "NUVRelease.h"
#include "NUVSettingRepository.h"
#include "NUVFmuServices.h"

namespace {

// One application for the process, on the offscreen platform unless a display was chosen.
QApplication* Application() {
  // The initialiser runs on the first call and later calls return the same pointer, because Qt
  // allows a single QApplication in a process. It is made with new and not deleted here, so it
  // outlives every fixture's TearDown.
  static QApplication* application = [] {
    // This has to come before the constructor, which picks the platform plugin. A variable that is
    // set but empty still counts as chosen, since getenv gives a non-null pointer for it.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these are
    // static; locals of the lambda would be gone once it returns.
    static int argc = 1;
    static char name[] = "NUVDesktopFrontEndTest";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return application;
}

// Saves picture in the build tree (and in $NUV_SCREENSHOT_DIR when set, where the README's pictures
// are made) and checks it shows the window: its size, and more than one colour.
void SavePicture(QWidget* picture, const std::string& name) {
  std::vector<std::string> folders = {std::string(NUV_BIN_DIR) + "/../screenshots"};
  // An empty variable counts as unset. Otherwise the path below would become "/file-dialog.png",
  // at the root of the file system.
  if (const char* docs = std::getenv("NUV_SCREENSHOT_DIR"); docs && *docs) folders.push_back(docs);
  for (const std::string& folder : folders) {
    std::system(("mkdir -p '" + folder + "'").c_str());
    const std::string path = folder + "/" + name + ".png";
    // A failed ASSERT returns from SavePicture alone: the remaining folders are skipped, but the
    // calling test goes on with its next line.
    ASSERT_TRUE(picture->grab().toImage().save(QString::fromStdString(path), "PNG")) << path;
    // The picture is read back from disk, so the checks below judge the PNG that was written and
    // not the widget's own pixels. The size comparison counts on a device pixel ratio of 1; at 2
    // the image would be twice as wide and high as the widget.
    QImage image(QString::fromStdString(path));
    EXPECT_EQ(image.size(), picture->size()) << path;
    QSet<QRgb> colours;
    // Each seventh pixel across and down is sampled, and both loops stop at the second colour. A
    // 700 x 500 window costs at most 100 x 72 = 7200 samples, and a blank one costs them all.
    for (int y = 0; y < image.height() && colours.size() < 2; y += 7)
      for (int x = 0; x < image.width() && colours.size() < 2; x += 7) colours.insert(image.pixel(x, y));
    EXPECT_GE(colours.size(), 2) << path << " shows one colour only";
  }
}

// Puts the dialog of FileDialogTest behind a desktop front end. Tests send events to the Qt
// widgets that MirrorOf returns, then compare what Qt shows with the toolkit's own state and with
// the host's counters hostOK_ and hostCancel_.
class DesktopFileDialog : public FileDialogTest {
protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    Application();
    DefineDLName("PROJ");
    // One fixed time for the files, so that every picture of the dialog is the same.
    for (const auto& [name, content] : {std::pair<const char*, const char*>{"b.txt", "bb"}, {"a.txt", "aaaa"}, {"c.txt", "c"}})
      nuvtest::SetModifiedTime(FileIn("PROJ", name, content), 1798761600);  // 2027-01-01 00:00 UTC
    // PROJ becomes the folder the dialog starts in, which is why the tests find its files listed
    // without choosing a folder first.
    NUVFmuServices::SetFmuCurrentDirectory("PROJ", "NUVFmuDLNameDocEnv");
  }
  void TearDown() override {
    // The front end goes before the base fixture's tear-down. Resetting an empty pointer does
    // nothing, so a test that did not get as far as making one ends the same way.
    desktop_.reset();
    FileDialogTest::TearDown();
  }

  // Opens the file dialog and lets the desktop show it and list the folder.
  void OpenOnDesktop() {
    // The dialog is built before the front end exists and is shown afterwards inside Act, so the
    // front end has to cope with a dialog it did not see being created. A box that blocks during
    // the listing blocks this call too, so whoever answers it must be set up beforehand.
    Open(0, nullptr, false);
    desktop_ = std::make_unique<NUVDesktopFrontEnd>();
    desktop_->Act(dialog_, [this] { dialog_->SetVisibility(2); });
    Settle();
  }
  // Lets the event loop run the idle notifications and repaint.
  static void Settle() {
    // One pass can post new events, such as a listing that leads to new rows and then to a
    // repaint, so several passes follow each other. processEvents does not wait: a timer that is
    // not yet due stays pending.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  // Gives null when the list has no mirror or the mirror is of another class, so tests assert on
  // the result before using it. desktop_ must be set first, here and in Window and Button.
  QTreeView* ListView() const { return qobject_cast<QTreeView*>(desktop_->MirrorOf(List())); }
  QWidget* Window(const NUVDialog* window) const { return desktop_->MirrorOf(window); }
  QPushButton* Button(const NUVDialog* window, QDialogButtonBox::StandardButton which) const {
    auto* box = Window(window)->findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
  }
  // A click in the middle of row's cell of column.
  void ClickRow(int row, int column = 0) {
    // visualRect answers in the viewport's coordinates, so the click goes to the viewport and not
    // to the view, whose origin differs by the header and the frame. An invalid index, as for row
    // -1, has an invalid rectangle and fails the check instead of clicking somewhere else.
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
    // QTest's click sends the press and release but no context-menu request, so without this event
    // no menu would open. It carries the point twice, local to the viewport to find the row and
    // global to place the menu.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &request);
    Settle();
  }
  // Saves the window's picture (see SavePicture).
  void CheckScreenshot(const NUVDlgDialog* window, const std::string& name) {
    ASSERT_NE(Window(window), nullptr);
    SavePicture(Window(window), name);
  }

  // Null until OpenOnDesktop or the test itself creates it. Some tests create it directly because
  // they show a window other than the file dialog.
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
  // The editor shows the name without its extension, "b" for b.txt, yet the path the host reads
  // below still ends in b.txt. The extension must therefore survive the trip through the editor.
  EXPECT_EQ(editor->text().toStdString(), "b") << "the clicked name shows in the file-name editor";
  QTest::mouseClick(Button(dialog_, QDialogButtonBox::Ok), Qt::LeftButton);
  Settle();
  EXPECT_EQ(hostOK_, 1);
  const std::string desktopPath = SelectedPath();
  EXPECT_EQ(desktopPath, "dlname://PROJ/b.txt");

  // The same choice through the console.
  nuvtest::ProcessResult console = nuvtest::RunNuvhost({"open", "--from", "PROJ", "--select", "b.txt"});
  EXPECT_EQ(console.status, 0) << console.err;
  // The newline after the path makes this a match of the whole rest of the line, so a longer path
  // that merely starts with the same text does not pass.
  EXPECT_NE(console.out.find("logical path:   " + desktopPath + "\n"), std::string::npos) << console.out;
  EXPECT_NE(console.out.find("document id:    " + InHome("dl/PROJ/b.txt") + " (type txt)"), std::string::npos)
      << console.out;
}

TEST_F(DesktopFileDialog, AClickOnAColumnTitleSortsTheList) {
  OpenOnDesktop();
  QTreeView* view = ListView();
  ASSERT_NE(view, nullptr);
  // Reads column 0 from row 0 downwards out of the model, so the result shows the order of the
  // rows and not just which names are present.
  auto names = [view] {
    std::vector<std::string> shown;
    for (int r = 0; r < view->model()->rowCount(); ++r) shown.push_back(view->model()->index(r, 0).data().toString().toStdString());
    return shown;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  QHeaderView* header = view->header();
  // The arrow shows the column and the direction the rows are sorted in, from the first listing on.
  auto arrow = [header] {
    // Pending events run first, so that a change of the arrow still waiting in the queue is
    // counted. A hidden arrow gives section -1, which equals no real column and so fails each
    // comparison below.
    QCoreApplication::processEvents();
    return header->isSortIndicatorShown() ? std::make_pair(header->sortIndicatorSection(), header->sortIndicatorOrder())
                                          : std::make_pair(-1, Qt::AscendingOrder);
  };
  EXPECT_EQ(arrow(), std::make_pair(0, Qt::AscendingOrder)) << "the first listing is sorted by name";
  auto clickTitle = [header](int column) {
    // The point lies 5 pixels inside the title, because a press on the border between two sections
    // starts resizing a column instead of clicking its title.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    Settle();
  };
  // The list is already sorted by name ascending, so the first click on that title turns it round:
  // a, b, c becomes c, b, a. The second click turns it back, and a click on another column starts
  // ascending again.
  clickTitle(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"c.txt", "b.txt", "a.txt"})) << "a second sort by name turns the order";
  EXPECT_EQ(names(), Column(0)) << "the view shows the toolkit's rows";
  EXPECT_EQ(arrow(), std::make_pair(0, Qt::DescendingOrder));
  clickTitle(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(arrow(), std::make_pair(0, Qt::AscendingOrder));
  clickTitle(2);
  EXPECT_EQ(arrow(), std::make_pair(2, Qt::AscendingOrder)) << "a click on Type sorts by type";
}

TEST_F(DesktopFileDialog, TheContextMenusRenameRenamesTheFileOnDisk) {
  OpenOnDesktop();
  RightClickRow(RowOf("b.txt"));
  // The menu is an open popup that did not block the right click, so the test can look it up and
  // click in it like any other widget.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "no context menu shows";
  QAction* rename = nullptr;
  // The text is searched for the word and not compared whole, so a shortcut or an ellipsis in the
  // label does not matter. If several actions matched, the last one would be taken.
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
  // Selecting everything first makes the typed name replace "b.txt", whatever part of it the
  // dialog had selected or wherever the cursor stood.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, "renamed.txt");
  QTest::mouseClick(Button(renameDialog, QDialogButtonBox::Ok), Qt::LeftButton);
  Settle();
  // Both checks are needed: a copy would satisfy the first and a deletion the second, and a rename
  // has to satisfy the two together.
  EXPECT_TRUE(nuvtest::Exists(InHome("dl/PROJ/renamed.txt")));
  EXPECT_FALSE(nuvtest::Exists(InHome("dl/PROJ/b.txt")));
}

TEST_F(DesktopFileDialog, ABlockingBoxIsAnsweredWithAClick) {
  const std::string folder = DefineDLName("GONE");
  // The alias stays defined while its folder disappears, which is the state the error box reports.
  std::system(("rm -rf '" + folder + "'").c_str());
  NUVFmuServices::SetFmuCurrentDirectory("GONE", "NUVFmuDLNameDocEnv");
  std::string title, text;
  // The box runs its own event loop inside OpenOnDesktop, so the test's next line is not reached
  // until it is answered. A timer still fires in that nested loop and can play the person.
  QTimer person;  // looks at the screen until the box shows, then clicks its OK
  person.setInterval(10);
  QObject::connect(&person, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    // Stopping before the picture and the click means exactly one box is answered, and no later
    // tick touches a box that is closing. The title and text are copied out first for the same
    // reason: the checks run after the box has gone.
    person.stop();
    title = box->windowTitle().toStdString();
    text = box->text().toStdString();
    SavePicture(box, "error-box");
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
  // close() sends the close event a window manager's close button would cause, without going
  // through the dialog's own Cancel button.
  Window(dialog_)->close();
  Settle();
  EXPECT_EQ(hostCancel_, 1) << "the file dialog answers its window close with Cancel";
  EXPECT_EQ(hostOK_, 0);
}

// The person moves and resizes the window, then cancels: the dialog opened next comes back where
// they left it, at the size they gave it.
TEST_F(DesktopFileDialog, TheWindowComesBackWhereThePersonLeftIt) {
  OpenOnDesktop();
  Window(dialog_)->resize(700, 500);  // within the offscreen screen's 800 x 600
  // The window still fits on the screen after both changes: 40 + 700 = 740 of 800 across and 30 +
  // 500 = 530 of 600 down. Nothing then has a reason to shift or shrink it, and the exact
  // comparisons below can hold.
  Window(dialog_)->move(40, 30);
  Settle();
  QTest::mouseClick(Button(dialog_, QDialogButtonBox::Cancel), Qt::LeftButton);
  Settle();
  ASSERT_EQ(hostCancel_, 1);
  // The first dialog has to be gone before the second opens. Destruction is put off until the
  // application processes it, so that is done by hand, and the front end is dropped with its
  // mirrors. The size and position can then come back only from something that outlives the
  // dialog.
  dialog_->DestroyDialog();
  NUVApplication::MainApplication()->ProcessDelayedDestructions();
  desktop_.reset();

  OpenOnDesktop();
  NUVRect rect;
  // The toolkit's rectangle and the Qt window are checked separately, since one could be restored
  // without the other.
  dialog_->GetRectDimensions(rect);
  EXPECT_EQ(rect.dx, 700);
  EXPECT_EQ(rect.dy, 500);
  EXPECT_EQ(Window(dialog_)->size(), QSize(700, 500));
  EXPECT_EQ(Window(dialog_)->pos(), QPoint(40, 30));
}

// A click on a text file shows its first lines in the preview beside the list, the next click the
// next file's.
TEST_F(DesktopFileDialog, AClickedTextFileShowsItsLinesInThePreview) {
  // The file is written before the dialog opens, so the first listing already holds it as a fourth
  // row.
  FileIn("PROJ", "notes.txt", "first line\nsecond line\n");
  OpenOnDesktop();
  auto* preview = dialog_->FindAs<NUVFmuFilePreviewFrame>("PreviewFrame");
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(Window(preview), nullptr);
  auto shownText = [&] {
    // The first visible label supplies the text. The fixed string returned after the loop tells
    // "no label visible" apart from a visible label that is empty.
    for (QLabel* label : Window(preview)->findChildren<QLabel*>())
      if (label->isVisible()) return label->text().toStdString();
    return std::string("(no lines shown)");
  };
  EXPECT_EQ(shownText(), "(no lines shown)");
  ClickRow(RowOf("a.txt"));
  EXPECT_EQ(shownText(), "aaaa");
  ClickRow(RowOf("notes.txt"));
  // The file ends with a newline, but the preview shows two lines without it.
  EXPECT_EQ(shownText(), "first line\nsecond line");
  CheckScreenshot(dialog_, "file-dialog-preview");
}

TEST_F(DesktopFileDialog, TheSearchDialogListsWhatIsTypedAndGoesWithItsClose) {
  Application();
  desktop_ = std::make_unique<NUVDesktopFrontEnd>();
  NUVFmuDLNameSearch* search = nullptr;
  desktop_->Act(nullptr, [&search] {
    // The test does not set the window's visibility itself, yet expects it on screen after Settle.
    // The pointer is kept by reference because the dialog is made inside Act and used long after
    // it.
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
  // The editor already holds the "*" set above. Selecting it first makes the pattern "*.txt" and
  // not a mixture of the two.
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
  // Close hides the window but does not destroy it, so search may still be read here. The request
  // at the end of the test then gets rid of it, as it has no parent window.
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
    // The two arrays run in parallel, labels[i] describing patterns[i], and the 1 passed below is
    // the length of both.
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
  // Qt's own dialog is required here: a native one would not hold the Qt line edit that the test
  // looks up by its object name and types into.
  EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(dialog->directory().absolutePath().toStdString(), folder);
  auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
  ASSERT_NE(name, nullptr);
  QTest::keyClicks(name, "c.txt");
  QTest::keyClick(name, Qt::Key_Return);
  Settle();
  EXPECT_EQ(chosen, 1);
  // Only "c.txt" was typed, so the full path shows that the name was resolved against the folder
  // given to SetDirectory.
  EXPECT_EQ(box->GetSelection().ConvertToChar(), folder + "/c.txt");
}

TEST_F(DesktopFileDialog, TheBusyCursorShowsUntilTheEventThatAskedForItEnds) {
  desktop_ = std::make_unique<NUVDesktopFrontEnd>();
  bool busyDuring = false;
  desktop_->Act(nullptr, [&busyDuring] {
    NUVEventScope event;  // as an idle notification listing a folder
    NUVApplicationFrame::SetBusyCursor(1);
    // The cursor has to be read inside Act, while the event is still open, because it is expected
    // to be gone by the time Act returns. overrideCursor is null when no override is set, so it is
    // tested before its shape.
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
  // Connected after the view and its model exist but before any row is added, so the counter sees
  // each insertion the rows cause.
  QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, [&insertions] { ++insertions; });
  desktop_->Act(list, [list] {
    // This makes 200,000 calls, two for each row, and the view must still hear of them as a single
    // insertion. One signal per row would have the view redo its layout work 100,000 times.
    for (int r = 0; r < kRows; ++r) {
      list->SetColumnItem(0, NUVUnicodeString::FromUtf8("f" + std::to_string(r)), -1, NUVDlgMultiList::Append);
      list->SetColumnItem(1, "1 Kb", -1, NUVDlgMultiList::Append);
    }
  });
  Settle();
  EXPECT_EQ(insertions, 1);
  ASSERT_EQ(view->model()->rowCount(), kRows);
  EXPECT_EQ(view->model()->index(kRows - 1, 0).data().toString().toStdString(), "f99999");
  // Lines count from 0, so this removes "f5": 99,999 rows remain and "f6" moves up to index 5. No
  // Settle comes in between, so the model must be up to date as soon as Act returns.
  desktop_->Act(list, [list] { list->ClearLine(5); });
  EXPECT_EQ(view->model()->rowCount(), kRows - 1);
  EXPECT_EQ(view->model()->index(5, 0).data().toString().toStdString(), "f6");
}

// The DLName windows a host asks of the DLName environment, on the desktop: the administration
// dialog, the DLName chooser and the configuration dialog, over PARTS (BOLTS with M8) and TOOLS.
class DesktopDLNameWindows : public NUVRegistryTest {
protected:
  void SetUp() override {
    NUVRegistryTest::SetUp();
    // The variables are cleared so that the settings of whoever runs the tests, or of an earlier
    // test, cannot change the dialogs. A test that needs one sets it itself before opening its
    // window.
    Application();
    for (const char* variable : {"NUV_SETTINGS_MODE", "NUVReferenceSettingPath", "NUVDefaultDLName",
                                 "NO_DLNAME_CREATION_ON_ROOT_AS_USER"})
      ::unsetenv(variable);
    // Each parent is defined before its child. The result is two roots, PARTS and TOOLS, with
    // BOLTS under PARTS and M8 under BOLTS.
    Define("PARTS");
    Define("BOLTS", "PARTS");
    Define("M8", "BOLTS");
    Define("TOOLS");
    desktop_ = std::make_unique<NUVDesktopFrontEnd>();
    desktop_->Act(nullptr, [this] {
      host_ = new NUVDlgDialog(nullptr, "Host", 0);
      host_->SetVisibility(NUVDialog::Shown);
    });
    ASSERT_EQ(NUVFmuDocEnvManager::ProcessManager().GetEnvironment("NUVFmuDLNameDocEnv", environment_), S_OK);
  }
  void TearDown() override {
    // The references go first, and either may be null if SetUp or the test stopped early or did
    // not ask for one. The windows are destroyed while the front end still exists, and the front
    // end follows.
    if (box_) box_->Release();
    if (environment_) environment_->Release();
    nuvtest::DestroyAllWindows();
    desktop_.reset();
    NUVFmuDocEnvManager::ReleaseProcessManager();
    // One test changes a compatibility gate, which lives outside the fixture, so the tear-down
    // resets it for the tests that follow.
    NUVFmuPrivateServices::ResetCompatibility();
    if (NUVSettingRepository* links = NUVSettingRepository::GetRepository("SymbolicLinks")) links->Rollback(0);
    NUVRegistryTest::TearDown();
  }

  void Define(const std::string& name, const std::string& parent = "") {
    const std::string folder = MakeFolder("folders/" + name);
    // The call takes the parent by address, so the string needs a name and must live until the
    // call returns. A root passes null instead of an empty string.
    const NUVUnicodeString p(parent.c_str());
    ASSERT_EQ(NUVSetDLNameMultiEx(name.c_str(), folder.c_str(), ("W:\\" + name).c_str(), parent.empty() ? nullptr : &p),
              S_OK)
        << name;
  }
  // What `nuvhost dlnames list` shows of the registry: each DLName with its parent, sorted.
  static std::vector<std::string> Registry() {
    std::vector<std::string> definitions;
    for (const std::string& name : Names()) {
      NUVOwnedString unixFolder, windowsFolder, parent;
      NUVGetDLNameMultiEx(U(name), unixFolder.Out(), windowsFolder.Out(), parent.Out());
      // A DLName under a parent reads "BOLTS<PARTS" and a root reads "TOOLS<", with nothing after
      // the sign. Sorting afterwards lets tests compare whole lists without depending on the order
      // the names come in.
      definitions.push_back(name + "<" + parent.Value().ConvertToChar());
    }
    std::sort(definitions.begin(), definitions.end());
    return definitions;
  }

  // The host asks for its configuration dialog (the administration dialog from level 18 on) and
  // shows it on the desktop.
  NUVDlgDialog* OpenConfiguration(const char* name, int style) {
    // Stays null when the environment gives no dialog. Nothing is shown then, the cast of null
    // gives null, and the caller's own assertion stops the test.
    NUVDialog* dialog = nullptr;
    desktop_->Act(host_, [&] {
      EXPECT_EQ(environment_->GetConfigurationDialog(host_, name, style, dialog), S_OK);
      if (dialog) dialog->SetVisibility(NUVDialog::Shown);
    });
    Settle();
    return dynamic_cast<NUVDlgDialog*>(dialog);
  }
  // The host asks for the DLName chooser and hears its OK with the path it reads.
  NUVDlgDialog* OpenChooser() {
    NUVDlgDialog* chooser = nullptr;
    desktop_->Act(host_, [&] {
      // A failure here leaves the lambda but not OpenChooser, which then returns null. box_ keeps
      // the interface until TearDown releases it, so call this once in a test.
      ASSERT_EQ(environment_->GetDialogBox(host_, "Chooser", kChooserRequest, box_, nullptr), S_OK);
      chooser = dynamic_cast<NUVDlgDialog*>(box_->GetDialog());
      // The callback captures the fixture, since it runs long after this function, when OK is
      // clicked. The path is read at that moment and so reflects the final choice.
      host_->AddAnalyseNotificationCB(chooser, box_->GetOKNotification(), [this](NUVCommand*, NUVNotification*, void*) {
        NUVUnicodeString path;
        box_->GetSelectedPath(path);
        hostPaths_.push_back(path.ConvertToChar());
      });
      box_->SetTitle("Choose a DLName");
      box_->SetVisibility(NUVDialog::Shown);
    });
    Settle();
    return chooser;
  }

  template <class T = QWidget>
  T* Mirror(const NUVDlgDialog* window, const char* key) const {
    const NUVDialog* widget = window ? window->Find(key) : nullptr;
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. A missing
    // widget therefore records two failures, this one and the missing mirror, and the caller gets
    // null.
    EXPECT_NE(widget, nullptr) << key;
    auto* mirror = widget ? qobject_cast<T*>(desktop_->MirrorOf(widget)) : nullptr;
    EXPECT_NE(mirror, nullptr) << key << " has no picture of its kind";
    return mirror;
  }
  QPushButton* WindowButton(const NUVDlgDialog* window, QDialogButtonBox::StandardButton which) const {
    auto* box = desktop_->MirrorOf(window)->findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  static std::vector<std::string> Shown(QTreeView* view, int column) {
    std::vector<std::string> names;
    for (int r = 0; r < view->model()->rowCount(); ++r)
      names.push_back(view->model()->index(r, column).data().toString().toStdString());
    return names;
  }
  static QPoint CellCentre(QTreeView* view, const std::string& text, int column) {
    const std::vector<std::string> names = Shown(view, column);
    // The first row with the text is taken. When none matches, the failure is recorded and a null
    // point comes back, which Click turns into the widget's centre, so the test goes on but is
    // already marked as failed.
    for (std::size_t r = 0; r < names.size(); ++r)
      if (names[r] == text) return view->visualRect(view->model()->index(static_cast<int>(r), column)).center();
    ADD_FAILURE() << text << " is not shown";
    return {};
  }
  static void Click(QWidget* widget, QPoint at = {}) {
    // A null point means "the middle of the widget", which suits buttons. As QPoint(0, 0) is the
    // null point, the exact top left corner cannot be clicked with this.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
    Settle();
  }

  // A double click as the window system sends it: a press and release, then the double click and
  // its release.
  static void DoubleClick(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    Settle();
  }

  static constexpr int kChooserRequest = 0x10000000;
  std::unique_ptr<NUVDesktopFrontEnd> desktop_;
  NUVDlgDialog* host_ = nullptr;
  // This and box_ each hold one reference, which TearDown gives back with Release.
  NUVIFmuDocEnv* environment_ = nullptr;
  NUVIFmuDialogBox* box_ = nullptr;
  // Gets one entry for each OK the host hears, so comparing the whole vector also checks that OK
  // came exactly once.
  std::vector<std::string> hostPaths_;
};

TEST_F(DesktopDLNameWindows, TheAdministrationDialogCreatesWithAClickAndRenamesInTheList) {
  // The lock is set before the dialog opens, so that the first listing has one locked and one
  // unlocked row to tell apart.
  ASSERT_EQ(NUVSetLockDLName("TOOLS", 1), S_OK);
  NUVDlgDialog* admin = OpenConfiguration("Administration", 0x2000200);
  ASSERT_NE(admin, nullptr);
  ASSERT_TRUE(desktop_->MirrorOf(admin)->isVisible());
  auto* list = Mirror<QTreeView>(admin, "AdmDLName/DLNameFrame/DLNameList");
  ASSERT_NE(list, nullptr);
  constexpr int kName = NUVFmuDLNameList::DLNameColumn;
  // The list starts at the roots: BOLTS and M8 are in the registry but do not show here.
  EXPECT_EQ(Shown(list, kName), (std::vector<std::string>{"PARTS", "TOOLS"}));
  constexpr int kLock = NUVFmuDLNameList::LockColumn;
  EXPECT_TRUE(list->model()->index(0, kLock).data(Qt::DecorationRole).isNull()) << "PARTS is not locked";
  EXPECT_FALSE(list->model()->index(1, kLock).data(Qt::DecorationRole).isNull()) << "TOOLS shows its padlock";
  SavePicture(desktop_->MirrorOf(admin), "admin-dialog");

  Click(Mirror<QPushButton>(admin, "AdmDLName/FrameCmd/PBCreate"));
  const std::vector<std::string> created = Registry();
  // SetUp defines four DLNames, so one click on Create makes five.
  ASSERT_EQ(created.size(), 5u) << "one DLName more";
  std::string newName;
  // The program picks the new name, so the test finds it as the row that is neither PARTS nor
  // TOOLS.
  for (const std::string& name : Shown(list, kName))
    if (name != "PARTS" && name != "TOOLS") newName = name;
  ASSERT_FALSE(newName.empty()) << "the new DLName shows in the list";
  EXPECT_NE(std::find(created.begin(), created.end(), newName + "<"), created.end()) << "a root DLName";

  // In-place editing: the row is selected with a click, F2 opens its name's editor, Enter ends it.
  Click(list->viewport(), CellCentre(list, newName, kName));
  list->setFocus();
  QTest::keyClick(list, Qt::Key_F2);
  // An item view creates its in-place editor as a child of the viewport while editing lasts, so it
  // can be looked up only after F2.
  auto* editor = list->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr) << "no editor opens on the name";
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "FIXTURES");
  QTest::keyClick(editor, Qt::Key_Return);
  Settle();
  // Still five entries: the new name is replaced, not added to, and the parents of BOLTS and M8
  // are untouched.
  EXPECT_EQ(Registry(), (std::vector<std::string>{"BOLTS<PARTS", "FIXTURES<", "M8<BOLTS", "PARTS<", "TOOLS<"}));
  EXPECT_EQ(list->model()->index(0, kName).data().toString().toStdString(), "PARTS") << "the rows stay where they were";
  std::vector<std::string> shown = Shown(list, kName);
  // Sorted because the place of the renamed row is not part of what is tested; the line above pins
  // row 0 alone.
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"FIXTURES", "PARTS", "TOOLS"}));
}

TEST_F(DesktopDLNameWindows, TheChooserDescendsWithADoubleClickAndGivesTheHostTheChosenDLName) {
  NUVDlgDialog* chooser = OpenChooser();
  ASSERT_NE(chooser, nullptr);
  ASSERT_TRUE(desktop_->MirrorOf(chooser)->isVisible());
  auto* list = Mirror<QTreeView>(chooser, "DLNameFrame/DLNameList");
  ASSERT_NE(list, nullptr);
  constexpr int kName = NUVFmuDLNameList::DLNameColumn;
  EXPECT_EQ(Shown(list, kName), (std::vector<std::string>{"PARTS", "TOOLS"}));
  DoubleClick(list->viewport(), CellCentre(list, "PARTS", kName));
  EXPECT_EQ(Shown(list, kName), std::vector<std::string>{"BOLTS"}) << "the sub-DLNames of PARTS";
  SavePicture(desktop_->MirrorOf(chooser), "dlname-chooser");
  Click(list->viewport(), CellCentre(list, "BOLTS", kName));
  Click(WindowButton(chooser, QDialogButtonBox::Ok));
  EXPECT_EQ(hostPaths_, std::vector<std::string>{"dlname://BOLTS"});
}

TEST_F(DesktopDLNameWindows, TheDLNameListWindowShowsAnAdministratorsColumnsAndDescendsWithADoubleClick) {
  ::setenv("NUV_SETTINGS_MODE", "a", 1);
  NUVFmuDLNameListWindow* window = nullptr;
  desktop_->Act(nullptr, [&window] {
    window = new NUVFmuDLNameListWindow(nullptr, "DLNameListWindow");
    window->SetVisibility(NUVDialog::Shown);
  });
  Settle();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(desktop_->MirrorOf(window)->isVisible());
  auto* list = qobject_cast<QTreeView*>(desktop_->MirrorOf(window->GetList()->GetMultiList()));
  ASSERT_NE(list, nullptr);
  constexpr int kName = NUVFmuDLNameList::DLNameColumn;
  EXPECT_FALSE(list->isColumnHidden(NUVFmuDLNameList::UnixFolderColumn)) << "an administrator sees the Unix folders";
  // Row 0 is PARTS, which is not locked, and here it must have an icon. The administration
  // dialog's list, opened without this settings mode, shows none for the same row.
  EXPECT_FALSE(list->model()->index(0, NUVFmuDLNameList::LockColumn).data(Qt::DecorationRole).isNull())
      << "and an open padlock on each unlocked DLName";
  DoubleClick(list->viewport(), CellCentre(list, "PARTS", kName));
  EXPECT_EQ(Shown(list, kName), std::vector<std::string>{"BOLTS"});
  EXPECT_EQ(Shown(list, NUVFmuDLNameList::UnixFolderColumn), std::vector<std::string>{InHome("folders/BOLTS")});
  SavePicture(desktop_->MirrorOf(window), "dlname-list");
}

TEST_F(DesktopDLNameWindows, TheConfigurationDialogsCancelRollsBackWhatClicksChanged) {
  // The gate is set before the dialog is asked for, because the environment decides at that point
  // which of its two dialogs to give.
  NUVFmuPrivateServices::SetCompatibilityGate(NUVFmuDLNameDocEnv::AdministrationDialogLevel, 0);
  const std::vector<std::string> before = Registry();
  NUVDlgDialog* configure = OpenConfiguration("Configuration", 0);
  ASSERT_NE(configure, nullptr);
  ASSERT_TRUE(desktop_->MirrorOf(configure)->isVisible());
  auto* list = Mirror<QTreeView>(configure, "DLName");
  ASSERT_NE(list, nullptr);
  SavePicture(desktop_->MirrorOf(configure), "configure-dialog");

  Click(list->viewport(), CellCentre(list, "TOOLS", 0));
  Click(Mirror<QPushButton>(configure, "Remove"));
  // This guards the comparison after Cancel: had Remove done nothing, the registry would equal the
  // earlier one anyway and the rollback would seem to work.
  ASSERT_NE(Registry(), before) << "Remove takes TOOLS away at once";
  Click(WindowButton(configure, QDialogButtonBox::Cancel));
  EXPECT_EQ(Registry(), before);
  EXPECT_EQ(configure->GetVisibility(), NUVDialog::Hidden);
}

struct DesktopOptionCase {
  std::vector<std::string> args;
  std::string error;  // the one line on stderr
};
// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case. It
// reads args[0] and args[1], so each case needs at least two arguments.
void PrintTo(const DesktopOptionCase& c, std::ostream* os) { *os << c.args[0] << " " << c.args[1]; }

class DesktopOption : public NUVWorkspaceTest, public ::testing::WithParamInterface<DesktopOptionCase> {};

TEST_P(DesktopOption, WithoutADisplayWindowsCannotBeAskedForAndSayWhy) {
  const DesktopOptionCase& c = GetParam();
  // The three variables are passed as empty strings, and the program is expected to treat that
  // like variables that are not set, as its message says.
  nuvtest::ProcessResult r = nuvtest::RunNuvhost(c.args, "", {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // The whole of standard error is compared, so an extra warning from Qt or a second line would
  // fail the test.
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
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  bool escape;  // Escape in the window, else a click on Cancel
};

class DesktopSlowFolder : public DesktopFileDialog, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(DesktopSlowFolder, TheListingShowsItsProgressAndCancelEndsItWithoutAnError) {
  const std::string folder = DefineDLName("SLOW");
  for (int i = 0; i < 5000; ++i) FileIn("SLOW", "f" + std::to_string(i) + ".txt");
  OpenOnDesktop();
  // Set after the dialog is open, so the first listing, of PROJ, runs at full speed and the
  // listing of SLOW below is the one slowed down.
  NUVFaultSetDelay(std::chrono::milliseconds(2));
  std::vector<std::string> labels;  // the progress as the person saw it
  // The default value, the clock's epoch, stands for "not cancelled yet"; the timer's handler
  // compares against it.
  std::chrono::steady_clock::time_point cancelled;
  std::chrono::steady_clock::duration untilBox{};
  std::string boxText;
  QTimer person;  // looks at the screen: reads the progress, cancels once it grew, answers the box
  person.setInterval(10);
  QObject::connect(&person, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
      const std::string label = progress->labelText().toStdString();
      // A label equal to the last one is dropped, so the size counts changes and not ticks. Ticks
      // that see A, A, B, B, C leave three entries.
      if (labels.empty() || labels.back() != label) labels.push_back(label);
      // Cancelling waits for the third different label, which proves that the progress moves. Once
      // cancelled is set, later ticks return here, so the key or click is sent a single time even
      // if the progress window lingers.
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
  // The handler above does its work during this call, while the listing shows its progress. By the
  // time Act returns, the cancel has been sent and the labels are complete.
  desktop_->Act(dialog_, [this] { dialog_->SetDirectory("SLOW"); });
  Settle();
  person.stop();
  ASSERT_GE(labels.size(), 3u) << "the progress shows and changes while the folder is read";
  // rfind with position 0 can match at the start alone, so this tests that the first label begins
  // with the folder's path and a line break.
  EXPECT_EQ(labels.front().rfind(folder + "\n", 0), 0u) << labels.front();
  EXPECT_NE(labels.back().find(" entries read"), std::string::npos) << labels.back();
  EXPECT_EQ(boxText, "") << "a read the person stopped is no missing folder";
  EXPECT_EQ(untilBox, std::chrono::steady_clock::duration{});
  // A cancelled listing leaves no rows at all, not the part that had been read.
  EXPECT_EQ(List()->GetLineCount(), 0);
  EXPECT_EQ(Window(dialog_)->findChildren<QTreeView*>().size(), 1) << "one list shows, the new one";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

  NUVFaultSetDelay(std::chrono::microseconds(0));
  // Asking for the same folder again checks that the cancel left nothing behind: all 5000 files
  // must reach both the toolkit's list and the view.
  desktop_->Act(dialog_, [this] { dialog_->SetDirectory("SLOW"); });
  Settle();
  EXPECT_EQ(List()->GetLineCount(), 5000) << "listed again, every file shows";
  EXPECT_EQ(ListView()->model()->rowCount(), 5000);
}

INSTANTIATE_TEST_SUITE_P(Ways, DesktopSlowFolder,
                         ::testing::Values(CancelCase{"Cancel", false}, CancelCase{"Escape", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
