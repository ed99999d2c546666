// JavaScript the game links with. SDL's browser audio calls these helpers of Emscripten's from
// its own JavaScript, so nothing else pulls them in.
mergeInto(LibraryManager.library, {
  zd_web_link_audio_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  zd_web_link_audio_helpers: function () {},
});
