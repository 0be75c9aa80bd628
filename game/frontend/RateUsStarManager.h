// The rate-us panel: a star animation, the player's one-to-five star choice, then the store page or a mail.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

class RateUsStarManager : public vz::Component {
 public:
  static inline vz::Ref<RateUsStarManager> instance;

  // A choice of at least this many stars leads to the store page.
  float numberOfStarsToAcceptReview = 2.5f;
  // The star images, in order; a star is lit with its image's alpha at 1, dark at 0.
  std::vector<vz::Ref<vz::GameObject>> stars;
  vz::Ref<vz::GameObject> buttonRateUs;
  vz::Ref<vz::GameObject> buttonWriteUs;
  // The feedback mail; empty fields take the settings "mail.to", "mail.subject" and "mail.body".
  std::string mailto, subject, body;

  void Awake() override;
  void OnDestroy() override;

  // The player picks star num (0-based): stars 0..num lit, the store or the mail button shown.
  // Stops the animation, so the player's choice stands.
  void OnClicked(int num);
  // The star animation: the stars light one by one, then the fifth goes dark again.
  vz::Coroutine test();
  void Rateus();
  void SendEmail();

  // The mail link as SendEmail opens it: subject and body percent-encoded.
  std::string MailLink() const;
  bool IsLit(int star) const;

 private:
  void Choose(int num);
  void SetLit(int star, bool lit);
};

// Percent-encodes text for a URL: everything but letters, digits, '-', '.', '_', '~' and `keep`.
std::string PercentEncode(std::string_view text, std::string_view keep = "");
