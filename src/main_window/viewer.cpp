// The viewer: shows the file the current-file variables name.

#include "main_window/form1.h"

// Nothing is shown yet: the picture, text and media panes come with the viewer.
void Form1::ShowFile() {}
