// NUVNotification.h
// The event object a command sends to another with SendNotification. Widgets and program classes own
// their notification objects (automatic deletion off) and fill them before sending; one created with
// automatic deletion on is released once its sending is over.
#pragma once
#include "NUVToolkitExport.h"
#include "NUVBaseUnknown.h"
#include "NUVToolkitClass.h"

class NUVTOOLKIT_EXPORT NUVNotification : public NUVBaseUnknown {
  NUV_TOOLKIT_CLASS(NUVNotification);

public:
  explicit NUVNotification(int automaticDeletion = 1) : automaticDeletion_(automaticDeletion ? 1 : 0) {}
  ~NUVNotification() override;

  int GetAutomaticDeletion() const { return automaticDeletion_; }
  void SetAutomaticDeletion(int on) { automaticDeletion_ = on ? 1 : 0; }

private:
  int automaticDeletion_;
};
