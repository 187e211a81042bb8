// The prefix of the drive map as Windows programs need it: a Wine prefix.
#pragma once

namespace plat {

// Starts making the prefix a Wine prefix in the background, with no window and nothing asked of
// the user, when Wine is installed and the prefix is not one yet; a Wine prefix stays as it is.
// Windows programs started and registry values written later wait for it.
void PrepareWinePrefix();

}  // namespace plat
