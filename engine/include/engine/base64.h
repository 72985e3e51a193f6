// Base64 text (the standard alphabet, padding optional) to bytes; blanks
// and line breaks between the characters are skipped.
#pragma once

namespace cocos2d {

// Decodes into a new buffer (release with delete[]) and returns its length;
// -1, with *out null, when the text is not base64.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

}  // namespace cocos2d
