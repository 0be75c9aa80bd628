// The service ports' one installation.
#include "game/base/Services.h"

namespace ports {
namespace {
// These pointers are borrowed: nothing here deletes them. A later Install replaces both of its
// ports together, so a nullptr argument clears one.
Ads* ads_ = nullptr;
Analytics* analytics_ = nullptr;
RateUs* rateUs_ = nullptr;
}  // namespace

void Install(Ads* ads, Analytics* analytics) {
  ads_ = ads;
  analytics_ = analytics;
}
void InstallRateUs(RateUs* rateUs) { rateUs_ = rateUs; }
Ads* AdsPort() { return ads_; }
Analytics* AnalyticsPort() { return analytics_; }
RateUs* RateUsPort() { return rateUs_; }

}  // namespace ports
