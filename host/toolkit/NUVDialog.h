// NUVDialog.h
// The base of every widget and window: its parent and the children it owns, its resource key and
// style, title, icon and help texts, visibility and sensitivity, layout data (grid placement,
// attachments, rectangle, visible text size), its resource files, and its text rendering.
// Widgets are made with new and belong to their parent, which destroys them with itself; a widget
// destroyed earlier leaves its parent. A widget without parent is destroyed by its owner or through
// RequestDelayedDestruction. The notifications of a widget's user actions are sent from the widget to
// itself first (a window can handle its own OK), then climb its father chain as any other.
// Observers (NUVDlgObserver) are told of every widget and of what changes in it; a visitor
// (NUVDlgVisitor) reaches each kind of widget without casts.
#pragma once
#include "NUVToolkitExport.h"
#include <cstdint>
#include <string>
#include <vector>

#include "NUVCommand.h"
#include "NUVDlgChange.h"
#include "NUVDlgObserver.h"

using NUVStyle = std::uint64_t;

// A window's rectangle: position x, y and size (dy the height, dx the width), in the order of
// SetRectDimensions(x, y, height, width).
struct NUVTOOLKIT_EXPORT NUVRect {
  int x = 0;
  int y = 0;
  int dy = 0;
  int dx = 0;
};

// Where a widget sits in its parent's grid.
struct NUVTOOLKIT_EXPORT NUVGridPlacement {
  int row = -1;  // -1: not placed in a grid
  int column = -1;
  int rowSpan = 1;
  int columnSpan = 1;
  int justification = 0;
};

class NUVDlgContextualMenu;
class NUVDlgVisitor;

class NUVTOOLKIT_EXPORT NUVDialog : public NUVCommand {
  NUV_TOOLKIT_CLASS(NUVDialog);

public:
  // Visibility and sensitivity values.
  static constexpr int Shown = 2;
  static constexpr int Hidden = 4;
  static constexpr int Sensitive = 8;
  static constexpr int Insensitive = 16;
  // Attachment sides.
  static constexpr int AttachTop = 1;
  static constexpr int AttachLeft = 2;
  static constexpr int AttachBottom = 4;
  static constexpr int AttachRight = 8;
  static constexpr int AttachAll = 15;

  // A widget is built from its parent (which owns it and destroys it), resource key and style.
  NUVDialog(NUVDialog* parent, const NUVString& key, NUVStyle style = 0);
  ~NUVDialog() override;

  // --- tree ---
  NUVDialog* GetParent() const { return parent_; }
  const NUVString& GetKey() const { return GetName(); }
  NUVStyle GetStyle() const { return style_; }
  void SetStyle(NUVStyle style);
  const std::vector<NUVDialog*>& GetChildren() const { return children_; }
  // Nonzero for windows (dialogs, message boxes, file dialogs).
  virtual int IsWindow() const { return 0; }
  // The nearest window at or above this widget; null when there is none.
  NUVDialog* GetWindow() const;
  // The descendant found by a resource-key path such as "Frame/LookIn": each key is looked for
  // among all descendants (depth first, in creation order) of the widget found for the key before it.
  NUVDialog* Find(const char* path) const;
  template <class T>
  T* FindAs(const char* path) const {
    return dynamic_cast<T*>(Find(path));
  }
  // The keys from the window (exclusive) down to this widget, joined by "/".
  std::string GetKeyPath() const;

  // --- texts ---
  void SetTitle(const NUVUnicodeString& title);
  // The title set, else the resource text "<key>.Title" of the nearest ancestor whose resource files
  // have it ("Title" from this widget's own files first); empty when none.
  NUVUnicodeString GetTitle() const;
  void SetIconName(const NUVString& icon);
  const NUVString& GetIconName() const { return icon_; }
  void SetShortHelp(const NUVUnicodeString& text);
  NUVUnicodeString GetShortHelp() const;
  void SetLongHelp(const NUVUnicodeString& text);
  NUVUnicodeString GetLongHelp() const;

  // --- state ---
  // 2 shown, 4 hidden; reads back what was set. With notify 1 the visibility notification is sent.
  virtual void SetVisibility(int state, int notify = 0);
  int GetVisibility() const { return visibility_; }
  // 8 enabled, 16 disabled. A widget held by a lock (NUVDlgLock::AddAssociatedDialog) reads 16 while
  // the lock holds it, whatever was set; what was set comes back when it lets go.
  virtual void SetSensitivity(int state);
  int GetSensitivity() const;
  // The widget that may hold this one insensitive (null: none).
  void SetSensitivityHolder(const NUVDialog* holder);
  // Nonzero while this widget holds the widgets it was made holder of.
  virtual int HoldsSensitivity() const { return 0; }
  // Whether a user sees and can use this widget: it and every ancestor shown and sensitive.
  int IsShownOnScreen() const;
  int IsAvailableToUser() const;
  NUVNotification* GetVisibilityNotification() { return &visibilityNotification_; }

  // --- layout data (kept, rendered, never computed) ---
  void SetGrid(int row, int column, int rowSpan = 1, int columnSpan = 1, int justification = 0);
  const NUVGridPlacement& GetGrid() const { return grid_; }
  void SetGridRowResizable(int row, int resizable = 1);
  void SetGridColumnResizable(int column, int resizable = 1);
  int IsGridRowResizable(int row) const;
  int IsGridColumnResizable(int column) const;
  // Attaches child to sides of this widget (AttachTop | AttachLeft ...); 0 detaches.
  void SetAttachment(NUVDialog* child, int sides);
  void Attach4Sides(NUVDialog* child) { SetAttachment(child, AttachAll); }
  void ResetAttachment(NUVDialog* child) { SetAttachment(child, 0); }
  int GetAttachment(const NUVDialog* child) const;
  void SetVisibleTextWidth(int characters);
  int GetVisibleTextWidth() const { return visibleTextWidth_; }
  void SetVisibleTextHeight(int lines);
  int GetVisibleTextHeight() const { return visibleTextHeight_; }
  void SetRectDimensions(int x, int y, int height, int width);
  void SetRectDimensions(const NUVRect& rect);
  void GetRectDimensions(NUVRect& rect) const { rect = rect_; }

  // --- resources ---
  // The class's resource files: its own for index 0, its base class's answer for index - 1 above.
  // An empty name ends the list; the toolkit classes have none.
  virtual NUVString GetResourceFilename(int index) const;
  // Nonzero and the text when key is in one of this widget's resource files, or under a path added
  // with AddResourcePath; 0 (text unchanged) otherwise.
  int GetResourceValueFromKey(const NUVString& key, NUVUnicodeString& text) const;
  // The keys "path.<key>" of resource file file answer GetResourceValueFromKey(key).
  void AddResourcePath(const NUVString& file, const NUVString& path);

  // --- user actions common to every widget (1 done, 0 refused: hidden or insensitive) ---
  // Opens the context menu attached to this widget (a contextual menu child of it, or one whose
  // father it is).
  int UserOpenContextMenu();
  // The context menu that UserOpenContextMenu shows: the latest one made a child of this widget or
  // given it as father, in its window; null when there is none.
  NUVDlgContextualMenu* GetContextMenu() const;

  // --- seeing ---
  // Calls the visitor's Visit for this widget's kind (VisitWidget here; each toolkit kind its own).
  virtual void Accept(NUVDlgVisitor& visitor);
  // What a class built on a toolkit kind adds to the text rendering: attributes on its line and detail
  // lines, after those the toolkit renders for its kind (NUVDlgRenderText). Nothing here.
  virtual void DescribeState(std::vector<std::string>& attributes, std::vector<std::string>& details) const;
  // The lines of text a class built on a toolkit kind shows of its own (a preview's lines), for a
  // front end to show as they are; a change of them is a Content change. None here.
  virtual std::vector<NUVUnicodeString> GetOwnLines() const { return {}; }
  // The rendering of this widget and its subtree, indented by depth; a window below it shows as its
  // own line and details only (its widgets show when that window is rendered).
  std::string Render(int depth = 0) const;
  // Every widget alive that has no parent (top windows and free-standing widgets), in creation order.
  static std::vector<NUVDialog*> GetRootWidgets();

  // --- observers ---
  // Starts and stops telling observer of widgets (see NUVDlgObserver); adding twice changes nothing.
  // Widgets alive before it was added are not announced to it again: it finds them from
  // GetRootWidgets.
  static void AddObserver(NUVDlgObserver* observer);
  static void RemoveObserver(NUVDlgObserver* observer);
  // Tells the observers of every widget made since the last announcement, in creation order. The
  // toolkit calls it at the end of each event, before a blocking box and at idle; a front end calls it
  // before it looks at the windows. Must not run inside a widget's constructor.
  static void AnnounceNewWidgets();
  // Nonzero once the observers were told of this widget.
  int IsAnnounced() const { return announced_ ? 1 : 0; }

protected:
  NUVCommand* GetDefaultFather() const override { return parent_; }
  // Tells the observers what changed (nothing before the widget is announced).
  void Changed(const NUVDlgChange& change);
  void Changed(NUVDlgProperty property) { Changed(NUVDlgChange::Of(property)); }
  // Something a class built on a toolkit kind shows of its own changed.
  void Changed() { Changed(NUVDlgProperty::Content); }
  // Sends notification from this widget, starting at the widget itself, then up the father chain.
  bool Notify(NUVNotification* notification) { return SendNotification(this, notification); }
  // Text of a resource key for this widget: "<key>.<suffix>" looked up in the ancestors' files.
  bool LookupWidgetText(const char* suffix, NUVUnicodeString& text) const;
  // Keeps the rectangle the front end shows, without telling the observers (they showed it).
  void KeepShownRect(const NUVRect& rect) { rect_ = rect; }

private:
  NUVDialog* parent_;
  NUVStyle style_;
  bool announced_ = false;
  bool going_ = false;     // its destructor runs: its derived parts are gone
  std::vector<NUVDialog*> children_;
  bool titleSet_ = false;
  NUVUnicodeString title_;
  NUVString icon_;
  bool shortHelpSet_ = false;
  NUVUnicodeString shortHelp_;
  bool longHelpSet_ = false;
  NUVUnicodeString longHelp_;
  int visibility_ = Shown;
  int sensitivity_ = Sensitive;
  NUVCommandRef sensitivityHolder_;
  NUVGridPlacement grid_;
  std::vector<int> resizableRows_;
  std::vector<int> resizableColumns_;
  std::vector<std::pair<const NUVDialog*, int>> attachments_;
  int visibleTextWidth_ = 0;
  int visibleTextHeight_ = 0;
  NUVRect rect_;
  std::vector<std::pair<NUVString, NUVString>> resourcePaths_;
  NUVNotification visibilityNotification_{0};

protected:
  // Windows start hidden: their constructors set this before anything can see them.
  void InitVisibility(int state) { visibility_ = state; }
};
