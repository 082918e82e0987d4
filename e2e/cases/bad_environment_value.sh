# A bad value in one of the game's variables is refused as a bad option is.
expect_usage_error "ongeldige waarde 'loud' in STIPPELVELD_SOUND (auto, speaker, bell of off)" \
  STIPPELVELD_SOUND=loud
