import { createApp } from 'vue'
import { createPinia } from 'pinia'
import { provideGlobalConfig } from 'element-plus'
import zhCn from 'element-plus/es/locale/lang/zh-cn'
import './app/theme.css'
import './app/widgets.css'
import './app/frame.css'
import App from './app/App.vue'
import { createAppRouter } from './app/router'
import { registerShellCache } from './app/registerShellCache'

const app = createApp(App)
app.use(createPinia())
app.use(createAppRouter())
// Messages and confirmation boxes opened from scripts render outside App; give them the app's locale.
provideGlobalConfig({ locale: zhCn }, app, true)
app.mount('#app')

registerShellCache()
