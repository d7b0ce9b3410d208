#pragma once
// This program's about box: its name, picture and years, and the mail address with the
// version in the subject.
#include "KMBAbout.h"

// The about box's data of this program; the language and the licence are set where the
// box is opened.
TKMBAbout ProgramAbout();
