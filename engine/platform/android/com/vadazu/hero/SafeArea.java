// Hands the display cut-out's insets to the native side (engine/platform/SafeArea.cpp) whenever the
// system lays out the game's window: at start, after a turn between the two landscapes, after a resize.
package com.vadazu.hero;

import android.app.Activity;
import android.os.Build;
import android.view.DisplayCutout;
import android.view.View;
import android.view.WindowInsets;
import android.view.WindowManager;

public final class SafeArea {
  private SafeArea() {}

  // Call from the activity's onCreate, after super.onCreate (the SDL activity has loaded the native
  // library and made its layout).
  public static void install(Activity activity) {
    // Before Android 9 there is no cut-out to report: the whole screen is safe.
    if (Build.VERSION.SDK_INT < Build.VERSION_CODES.P) return;
    // Draw under the cut-out on the short edges (a landscape phone's sides) and keep the interface
    // clear of it ourselves, instead of the system's black bar.
    WindowManager.LayoutParams lp = activity.getWindow().getAttributes();
    lp.layoutInDisplayCutoutMode = WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES;
    activity.getWindow().setAttributes(lp);
    View root = activity.getWindow().getDecorView();
    root.setOnApplyWindowInsetsListener(
        (View v, WindowInsets insets) -> {
          DisplayCutout cut = insets.getDisplayCutout();
          if (cut == null) nativeSafeAreaChanged(0, 0, 0, 0);
          else
            nativeSafeAreaChanged(
                cut.getSafeInsetLeft(), cut.getSafeInsetTop(), cut.getSafeInsetRight(), cut.getSafeInsetBottom());
          return v.onApplyWindowInsets(insets);
        });
    root.requestApplyInsets();
  }

  private static native void nativeSafeAreaChanged(int left, int top, int right, int bottom);
}
