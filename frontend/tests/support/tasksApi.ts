// The task calls of the task list, replaced by mocks. Import this file before the page.
import { vi } from 'vitest'

export const tasksApi = {
  queryTasks: vi.fn(),
  createTask: vi.fn(),
  updateTask: vi.fn(),
  deleteTask: vi.fn(),
}

// Hoisted above `tasksApi`, but its factory only runs when the page first imports the calls.
vi.mock('@/api/tasks', async (orig) => ({ ...(await orig<object>()), ...tasksApi }))
